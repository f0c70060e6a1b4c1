// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QStringList>

// A text with links written in <a> markup, as the dialogs describe them:
// "<a href=\"https://example.org\">example.org</a>" or "<a>Help</a>". A click
// on a link reports its index and its href, which is empty for a link written
// without one. The control is one Tab stop, as a native link control is:
// Enter or Space on it acts as a click on its first link.
class LinkControl : public QLabel
{
    Q_OBJECT

public:
    explicit LinkControl(QWidget* parent = nullptr);

    void setMarkup(const QString& markup);
    QString markup() const { return m_markup; }
    // Acts as a click on the first link (what Enter, Space and an assistive
    // tool's press do); nothing when there is no link.
    void activate();

signals:
    void linkClicked(int index, const QString& href);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_markup;
    QStringList m_hrefs;
};
