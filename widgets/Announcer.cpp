// SPDX-License-Identifier: MIT
#include "widgets/Announcer.h"

#include "widgets/AccessibleControls.h"
#include "widgets/UntoldChanges.h"

namespace {

constexpr int kSettleMs = 200;

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    installAccessibleControls();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    hide();
    m_delay.setSingleShot(true);
    m_delay.setInterval(kSettleMs);
    connect(&m_delay, &QTimer::timeout, this, &Announcer::appear);
}

void Announcer::announce(const QString& text)
{
    m_text = text;
    m_delay.start();
}

// Hidden and shown again, so the reader hears it appear every time; the
// hiding itself says nothing to a reader and is not told.
void Announcer::appear()
{
    {
        const UntoldChanges untold({this});
        hide();
    }
    setAccessibleName(m_text);
    if (!m_text.isEmpty())
        show();
}
