#pragma once

#include "platform/CMDIChildWnd.h"

// The child window of the direct alarm reception: it runs for the whole life of the program,
// so the operator cannot close it (no close command, and a close request is ignored); it
// minimises and comes back up as alarms arrive.
class GetAlarmFrm : public platform::CMDIChildWnd
{
    Q_OBJECT

public:
    explicit GetAlarmFrm(QWidget* parent = nullptr);
    bool OnCreateClient(platform::CMultiDocTemplate* docTemplate, platform::CDocument* document) override;

protected:
    void closeEvent(QCloseEvent* event) override;
};
