#pragma once

#include "platform/CWinApp.h"

// The application object: starts the sockets layer, then runs the main
// window with the command line as its first query.
class CNimbrelApp : public CWinApp
{
public:
    // Always false: the main window's loop is the program's only one.
    bool InitInstance() override;

protected:
    virtual bool StartSockets();
};
