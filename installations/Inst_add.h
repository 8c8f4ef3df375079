#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
namespace datastore {
class DataSource;
}

// The add-installation dialog: asks for the number and the name of a new installation and
// proposes the number after the highest one in use.
class Inst_add : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinNumber = 1;
    static constexpr int kMaxNumber = 32000;
    static constexpr int kMinNameLength = 4;
    static constexpr int kNumberLength = 5;
    static constexpr int kNameLength = 50;

    explicit Inst_add(QWidget* parent = nullptr,
                      std::shared_ptr<datastore::DataSource> source = {});
    ~Inst_add() override;

    static bool IsValidNumber(int number) { return number >= kMinNumber && number <= kMaxNumber; }

    // The accepted number and cleaned name, after OK.
    int m_Number = 0;
    QString m_Name;
    // The number proposed when the dialog opened (0 when the set could not be read).
    int m_Proposal = 0;

    QLineEdit* numberEdit() const { return m_NumberEdit; }
    QLineEdit* nameEdit() const { return m_NameEdit; }

public Q_SLOTS:
    void accept() override { OnOK(); }

protected:
    void OnInitDialog();
    void OnOK();

private:
    std::shared_ptr<datastore::DataSource> m_source;
    QLineEdit* m_NumberEdit = nullptr;
    QLineEdit* m_NameEdit = nullptr;
};
