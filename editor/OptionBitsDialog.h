#pragma once

#include <QDialog>
#include <QList>
#include <QtGlobal>

class QCheckBox;
class QVBoxLayout;

namespace vexdraw {

// A dialog of check boxes in one column, each bound to a boolean member of the dialog and to
// one bit of an options value: the command fills the members from the value and builds the
// value back from exactly the checked boxes.
class OptionBitsDialog : public QDialog
{
    Q_OBJECT
public:
    int DoModal();
    void SetBits(quint32 bits);
    // Only the bits of the boxes: every other bit is 0.
    quint32 Bits() const;

protected:
    OptionBitsDialog(const QString& title, QWidget* parent);
    // A hidden box is never shown, but carries its bit through the dialog.
    void addOption(unsigned id, const QString& text, quint32 bit, bool* member, bool hidden = false);
    void finish();

private:
    struct Option
    {
        QCheckBox* box;
        quint32 bit;
        bool* member;
    };
    QList<Option> m_options;
    QVBoxLayout* m_column;
};

} // namespace vexdraw
