#pragma once

#include <QDialog>
#include <QDir>

class DrawingControl;

// "Symbolen bibiliotheek": the shipped symbol library page; a double click on a symbol puts
// it on the clipboard and closes the dialog with OK, for the page being edited to paste.
class SchemaBib : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 363;
    static constexpr int kControlId = 1513;
    static constexpr const char* kLibraryPage = "InstallSchema/lib/bibiliotheek.mdp";

    explicit SchemaBib(const QDir& base, QWidget* parent = nullptr);
    ~SchemaBib() override;

    // Loads the library page; a missing or unreadable page leaves nothing to choose.
    void OnInitDialog();
    int DoModal();
    // A double hit on a symbol: it goes to the clipboard and the dialog ends with OK.
    void OnSymbolDoubleHit(int x, int y);

    DrawingControl* control() const { return m_Control; }

private:
    QDir m_Base;
    DrawingControl* m_Control = nullptr;
};
