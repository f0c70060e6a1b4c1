// SPDX-License-Identifier: MIT
#include "widgets/LinkControl.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// The label only reports anchors that carry an href, so every anchor gets an
// internal one naming its index; the real hrefs are kept aside.
const QString kAnchorScheme = QStringLiteral("nimbrel-link:");

} // namespace

LinkControl::LinkControl(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    // Links reachable by keyboard would each be a Tab stop of their own
    // after the label's; the control takes the keys itself instead.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        if (!link.startsWith(kAnchorScheme))
            return;
        const int index = link.mid(kAnchorScheme.size()).toInt();
        if (index >= 0 && index < m_hrefs.size())
            emit linkClicked(index, m_hrefs.at(index));
    });
}

void LinkControl::setMarkup(const QString& markup)
{
    static const QRegularExpression anchor(
        QStringLiteral("<a(?:\\s+href\\s*=\\s*\"([^\"]*)\")?\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    m_markup = markup;
    m_hrefs.clear();
    QString html;
    qsizetype last = 0;
    auto it = anchor.globalMatch(markup);
    while (it.hasNext()) {
        const auto match = it.next();
        html += markup.mid(last, match.capturedStart() - last);
        html += QStringLiteral("<a href=\"%1%2\">").arg(kAnchorScheme).arg(m_hrefs.size());
        m_hrefs << match.captured(1);
        last = match.capturedEnd();
    }
    html += markup.mid(last);
    setText(html);
}

void LinkControl::activate()
{
    if (!m_hrefs.isEmpty())
        emit linkClicked(0, m_hrefs.constFirst());
}

void LinkControl::keyPressEvent(QKeyEvent* event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_Space;
    if (activates && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !m_hrefs.isEmpty()) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkControl::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
