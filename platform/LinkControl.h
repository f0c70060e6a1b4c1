#pragma once

#include <QLabel>
#include <QStringList>

// A text with links written in <a> markup, as the dialogs describe them:
// "<a href=\"https://example.org\">example.org</a>" or "<a>Help</a>". A click
// (or Enter on the focused link) reports the link's index and its href,
// which is empty for a link written without one.
class LinkControl : public QLabel
{
    Q_OBJECT

public:
    explicit LinkControl(QWidget* parent = nullptr);

    void SetMarkup(const QString& markup);
    QString Markup() const { return m_markup; }

signals:
    void linkClicked(int index, const QString& href);

private:
    QString m_markup;
    QStringList m_hrefs;
};
