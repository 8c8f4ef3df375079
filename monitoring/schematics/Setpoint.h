#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

class CNumEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimeEdit;

// The value entry of a setpoint field of a schematic page: one entry control chosen by the
// setpoint type, placed beside the clicked object. The caller fills the fields, runs the
// dialog and reads the results back; the dialog never talks to the controller.
class Setpoint : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 347;
    static constexpr int kSpinId = 1592;
    static constexpr int kMaxChoices = 50;

    enum Type
    {
        Spin = 0,
        EditableSpin = 1,
        Number = 2,
        Text = 3,
        EditableList = 4,
        ChoiceList = 5,
        Time = 6,
        Date = 7,
    };

    enum BlockRequest
    {
        NoBlock = 0,
        OfferBlock = 1,
        OfferUnblock = 2,
    };

    // The clicked object's kind, text and screen rectangle come from the main window when
    // there is one; callers without it set them directly.
    explicit Setpoint(QWidget* parent = nullptr);
    ~Setpoint() override;

    // Fields to controls, placement; what showing the dialog does.
    void OnInitDialog();
    int DoModal();
    void OnOK();
    void OnBlockButton();
    // A spin step: the number box shows the position times the step.
    void OnVScroll(int position);

    // Where the dialog goes: below the object, above it when it would leave the screen at the
    // bottom, flush with the right edge when it would leave it at the right.
    static QPoint Placement(const QRect& object, const QSize& dialog, const QRect& screen);
    // The choices of the object's text: parts ended by a comma, the last only when not empty.
    static QStringList SplitChoices(const QString& text);
    // A double divided by the step, truncated toward zero into the int range.
    static int SpinPosition(double value, double step);

    // Inputs (and results where marked in the comments).
    int m_Connected = 0;
    QString m_Heading;
    QString m_Unit;
    QString m_TextValue;         // result
    QString m_EditableListText;  // result
    QString m_ChoiceListText;    // result
    short m_Hour = 0, m_Minute = 0, m_Seconds = 0; // results
    int m_SecondsUsed = 0;
    short m_Day = 0, m_Month = 0, m_Year = 0; // results
    QString m_DateFormat = QStringLiteral("dd-MM");
    short m_SpinShown = 0;
    double m_Minimum = 0;
    double m_Maximum = 0;
    double m_Step = 0;
    double m_Number = 0; // result
    QString m_NumberFormat;
    int m_BlockRequest = NoBlock; // result: 0 after OK

    int m_Kind = 0;
    QString m_ObjectText;
    QRect m_ObjectRect;

    // The controls, for the view's tests.
    CNumEdit* numberBox() const { return m_NumberBox; }
    QScrollBar* spin() const { return m_Spin; }
    QLineEdit* textBox() const { return m_TextBox; }
    QComboBox* editableList() const { return m_EditableList; }
    QComboBox* choiceList() const { return m_ChoiceList; }
    QTimeEdit* timePicker() const { return m_TimePicker; }
    QDateEdit* datePicker() const { return m_DatePicker; }
    QPushButton* blockButton() const { return m_BlockButton; }
    QPushButton* okButton() const { return m_OkButton; }
    QLabel* headingLabel() const { return m_HeadingLabel; }
    QLabel* unitLabel() const { return m_UnitLabel; }

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override { OnOK(); }

private:
    bool NumberKind() const;
    // A choice list without a chosen entry: says so and gives true.
    bool ChoiceMissing() const;
    void ControlsToTexts();
    void RestartIdleCountdown();

    QLabel* m_HeadingLabel;
    QLabel* m_UnitLabel;
    CNumEdit* m_NumberBox;
    QScrollBar* m_Spin;
    QLineEdit* m_TextBox;
    QComboBox* m_EditableList;
    QComboBox* m_ChoiceList;
    QTimeEdit* m_TimePicker;
    QDateEdit* m_DatePicker;
    QPushButton* m_BlockButton;
    QPushButton* m_OkButton;
    QPushButton* m_CloseButton;
    bool m_Initialised = false;
};
