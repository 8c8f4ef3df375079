#pragma once

#include "monitoring/TreeGridFrame.h"

// The frame of a "Monitoren subgroepen" window: the subgroup tree (the template's view) beside
// the polled grid, one document for both. It fills the main window's client area when shown.
class MonSubgrpfrm : public TreeGridFrame
{
    Q_OBJECT

public:
    static constexpr int kFirstWidth = 796;
    static constexpr int kFirstHeight = 508;

    MonSubgrpfrm();
    ~MonSubgrpfrm() override;

protected:
    void showEvent(QShowEvent* event) override;
};
