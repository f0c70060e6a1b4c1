/*
 * Shows rich text whose links are reported by index. SetMarkup() rewrites the anchors it
 * recognises so that their target ends in the link's index, and stores the original href in
 * m_hrefs at that position. The linkActivated handler reads the index back and emits linkClicked()
 * with the stored href.
 */
#include "platform/LinkControl.h"

#include <QRegularExpression>

namespace {

// The label only reports anchors that carry an href, so every anchor gets an
// internal one naming its index; the real hrefs are kept aside.
const QString kAnchorScheme = QStringLiteral("nimbrel-link:");

} // namespace

LinkControl::LinkControl(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        if (!link.startsWith(kAnchorScheme))
            return;
        const int index = link.mid(kAnchorScheme.size()).toInt();
        if (index >= 0 && index < m_hrefs.size())
            emit linkClicked(index, m_hrefs.at(index));
    });
}

void LinkControl::SetMarkup(const QString& markup)
{
    // Matches an anchor with a double-quoted href as its sole attribute, or with no attribute;
    // other anchors stay as written and get no index.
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
        // An anchor without an href adds an empty entry, which keeps list positions equal to link
        // indexes.
        m_hrefs << match.captured(1);
        last = match.capturedEnd();
    }
    html += markup.mid(last);
    setText(html);
}
