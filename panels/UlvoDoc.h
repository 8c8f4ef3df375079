#pragma once

#include "platform/CDocument.h"

// The terminal's own document: it holds nothing, is never saved, and asks before a window on a
// dialled line closes.
class UlvoDoc : public platform::CDocument
{
    Q_OBJECT

public:
    UlvoDoc();

    bool CanCloseFrame(platform::CMDIChildWnd* frame) override;
    bool SaveModified() { return true; }

private:
    int* m_pTerminalLineOpen = nullptr;
};
