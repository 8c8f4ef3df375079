#pragma once

#include "panels/DispQM8APanel.h"
#include "panels/PanelView.h"

#include <QHash>
#include <memory>

class DispQM7BKey;

// The replica of the large family's keyboard/display panel: form 272 (QM8A, QM8C), 226
// (QM9A) or 227 (QM9B, QM5A, QM5B). A thin window over DispQM8APanel, which holds its rules:
// the keys, display fields, lamps and plates at the places of the form, and the panel's timer.
class DispQM8A : public PanelView, public DispQM8AHost
{
    Q_OBJECT

public:
    static constexpr int kForm8A = 272;
    static constexpr int kForm9A = 226;
    static constexpr int kForm9B = 227;

    // The form comes from the opening command (thePanelFormId).
    DispQM8A();
    explicit DispQM8A(int formId);
    ~DispQM8A() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    int formId() const { return m_formId; }
    DispQM8APanel* panel() const { return m_panel.get(); }
    DispQM7BKey* key(int controlId) const { return m_keys.value(controlId); }
    // A display field, a picture or a key by its control id.
    QWidget* control(int controlId) const;
    // The picture number a lamp shows now.
    int lampPicture(int lamp) const { return m_lampPictures.value(lamp); }

    // DispQM8AHost
    void ShowDisplay() override;
    void ShowShift(bool lit) override;
    void ShowLamp(int lamp, bool lit) override;

protected:
    void OnPanelTimer() override;
    void OnPanelAction() override;

private:
    void BuildDisplay();
    void BuildKeys();
    void BuildPictures();

    int m_formId;
    std::unique_ptr<DispQM8APanel> m_panel;
    QHash<int, DispQM7BKey*> m_keys;
    QHash<int, QWidget*> m_controls;
    QHash<int, int> m_lampPictures;
};
