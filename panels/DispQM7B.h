#pragma once

#include "panels/DispQM7BPanel.h"
#include "panels/PanelView.h"

#include <QHash>
#include <array>
#include <QRect>
#include <memory>

class DispQM7BKey;
class QLabel;

// The replica of the small family's keyboard/display panel: form 273 for the QM7B, form 274
// for the QM7A, C, D and E. A thin window over DispQM7BPanel, which holds its rules: the keys
// and pictures at the places of the form, the two display rows, and the panel's timer.
class DispQM7B : public PanelView, public DispQM7BHost
{
    Q_OBJECT

public:
    static constexpr int kFormQM7B = 273;
    static constexpr int kFormOther = 274;

    // The form comes from the opening command (thePanelFormId).
    DispQM7B();
    explicit DispQM7B(int formId);
    ~DispQM7B() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    int formId() const { return m_formId; }
    DispQM7BPanel* panel() const { return m_panel.get(); }
    DispQM7BKey* key(int controlId) const { return m_keys.value(controlId); }
    // A display field, a picture or a key by its control id.
    QWidget* control(int controlId) const;

    // DispQM7BHost
    void ShowDisplay() override;
    void ShowShift(bool lit) override;

protected:
    void OnPanelTimer() override;
    void OnPanelAction() override;

private:
    void BuildKeys();
    void BuildDisplay();
    void BuildPictures();

    int m_formId;
    std::unique_ptr<DispQM7BPanel> m_panel;
    QHash<int, DispQM7BKey*> m_keys;
    QHash<int, QWidget*> m_controls;
    // The spare line key, VELD3 and VELD4 under the display.
    std::array<QRect, 3> m_lineKeyRects;
};
