#pragma once

#include "platform/CDialog.h"

#include <QString>

class QPlainTextEdit;

// The Help window: the help document in one read-only box that fills the
// window, its lines as in the document (never wrapped), with a vertical
// scroll bar. The text is never shown selected. Enter (OK) and Esc close it.
// Made anew for every showing and run modally.
class CEULADlg : public CDialog
{
    Q_OBJECT

public:
    explicit CEULADlg(QWidget* parent = nullptr);
    ~CEULADlg() override;

    QPlainTextEdit* m_editText = nullptr;
    // Shown in the box when the window opens; set it before DoModal.
    QString m_strText;

protected:
    const MessageMap& GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    void keyPressEvent(QKeyEvent* event) override;

    void OnSetFocusText();
};
