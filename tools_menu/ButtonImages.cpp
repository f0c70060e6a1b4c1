#include "tools_menu/ButtonImages.h"

#include <QIcon>
#include <QPushButton>

void SetOkCancelImages(QPushButton* ok, const QIcon& okIcon, QPushButton* cancel,
                       const QIcon& cancelIcon)
{
    constexpr QSize kButtonIconSize(16, 16);
    ok->setIcon(okIcon);
    ok->setIconSize(kButtonIconSize);
    cancel->setIcon(cancelIcon);
    cancel->setIconSize(kButtonIconSize);
}
