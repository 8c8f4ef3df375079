/*
 * Declares the modal settings dialog for one schematic object, together with the widgets and tag
 * lines it works on. The tag text goes in through the constructor, m_Lines holds it as an array
 * indexed by tag line number, and the finished text is read from m_Tag after OK. Widgets that
 * belong together are bundled in small structs, so the upper, normal and lower state groups share
 * one shape and a helper can take whichever group or swatch is meant. The public accessors hand
 * out the dialog's own widgets, so a change made through them acts on the dialog itself.
 */
#pragma once

#include "monitoring/schematics/ObjectTag.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class CLabel;
class CNumEdit;
class DrawingControl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

// "Object instellingen": the settings of one drawing object of a schematic page in edit mode:
// what it shows (a value, a setpoint, a zoom button), its function and how the value is
// shown, its colours, texts and visibility per value state, its rotation and, for a text, its
// font. OK writes a complete new tag (lines 00 to 48) and the font into the object.
class MakeSetpoint : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 353;
    static constexpr int kMaxZoomFiles = 150;

    // A numeric edit box with its up-down control, whole numbers in a range.
    struct SpinNumber
    {
        // Copying a SpinNumber copies only the pointers and the range, so a copy drives the same
        // two widgets. Both pointers are null until a result of MakeSpin is assigned.
        CNumEdit* edit = nullptr;
        QScrollBar* spin = nullptr;
        int minimum = 0;
        int maximum = 0;
        int value() const;
        void setValue(int value);
        void setEnabled(bool on);
    };

    // The colour label, its caption and the colour it stands for.
    struct Swatch
    {
        CLabel* label = nullptr;
        QLabel* caption = nullptr;
        // A default QColor is invalid, which keeps a swatch that has not been given a colour
        // distinct from a black one.
        QColor colour;
    };

    // The state groups: upper bound, normal, lower bound.
    struct StateGroup
    {
        // The three groups share this type, so a widget that a group is built without stays null;
        // code that treats the groups alike has to test the pointer first.
        QGroupBox* box = nullptr;
        QCheckBox* present = nullptr;
        SpinNumber bound;
        QComboBox* texts = nullptr;
        QCheckBox* transparent = nullptr;
        Swatch foreground;
        Swatch background;
    };

    // The four lists are static and returned by reference, so they can be read without a dialog
    // and have to outlive the call.
    static const QStringList& SetpointTypes();
    static const QStringList& FontNames();
    static const QStringList& StateTexts();
    static const QStringList& Units();

    // folderPath is the installation's page folder, pageName the page being edited (never a
    // zoom target); the control's current object is the edited object.
    MakeSetpoint(const QString& tag, const QString& versionStamp, const QString& folderPath,
                 const QString& pageName, DrawingControl* control, QWidget* parent = nullptr);
    ~MakeSetpoint() override;

    int DoModal();
    void OnInitDialog();
    void OnOK();
    void OnChoiceChanged();
    void UpdateControls();
    void OnUpperTransparent();
    void OnLowerTransparent();
    void OnUnitTypeChanged();
    void OnUpperValueChanged();
    void OnLowerValueChanged();
    void OnFunctionKillFocus();
    // Takes the swatch by non-const reference, so one handler can serve the foreground and
    // background of all three state groups and store the choice in the group itself. With a copy,
    // the new colour would be lost on return.
    void OnPickColour(Swatch& swatch);
    void OnToggleExtended();

    // The result: the new tag after OK.
    QString m_Tag;

    // The controls, for the tests.
    QLineEdit* name() const { return m_Name; }
    QLabel* kindLabel() const { return m_KindLabel; }
    QLabel* stampLabel() const { return m_StampLabel; }
    QRadioButton* fieldType(int index) const;
    QLineEdit* function() const { return m_Function; }
    QComboBox* setpointType() const { return m_SetpointType; }
    QComboBox* zoomTarget() const { return m_ZoomTarget; }
    QLineEdit* range() const { return m_Range; }
    QLabel* rangeCaption() const { return m_RangeCaption; }
    QLineEdit* description() const { return m_Description; }
    QComboBox* fontName() const { return m_FontName; }
    // Through this const reference value() can be called, but not setValue() or setEnabled(),
    // which are non-const. The widgets behind its edit and spin pointers can still be changed.
    const SpinNumber& fontSize() const { return m_FontSize; }
    QComboBox* alignment() const { return m_Alignment; }
    // Returns the member itself, not a copy: writing to its colours changes what the dialog holds,
    // and the reference ends with the dialog.
    StateGroup& upper() { return m_Upper; }
    StateGroup& normal() { return m_Normal; }
    StateGroup& lower() { return m_Lower; }
    // The index goes straight into a four-element array, so it must be 0 to 3; rotation(2), for
    // example, is the range minimum.
    const SpinNumber& rotation(int index) const { return m_Rotation[index]; }
    const SpinNumber& subsystemParameter() const { return m_SubsystemParam; }
    const SpinNumber& subgroupParameter() const { return m_SubgroupParam; }
    QCheckBox* alarm() const { return m_Alarm; }
    QCheckBox* blocked() const { return m_Blocked; }
    QCheckBox* blockable() const { return m_Blockable; }
    QLineEdit* function2() const { return m_Function2; }
    QCheckBox* fromController() const { return m_FromController; }
    QComboBox* place() const { return m_Place; }
    QComboBox* letterCase() const { return m_Case; }
    QComboBox* infix() const { return m_Infix; }
    QLineEdit* precision() const { return m_Precision; }
    QLineEdit* replaceFrom() const { return m_ReplaceFrom; }
    QLineEdit* replaceTo() const { return m_ReplaceTo; }
    QCheckBox* headers() const { return m_Headers; }
    QLineEdit* factor() const { return m_Factor; }
    QComboBox* fill() const { return m_Fill; }
    QComboBox* unitType() const { return m_UnitType; }
    QComboBox* unit() const { return m_Unit; }
    QPushButton* okButton() const { return m_OkButton; }
    QPushButton* extendedButton() const { return m_ExtendedButton; }
    QWidget* extendedPart() const { return m_ExtendedPart; }
    QGroupBox* fontGroup() const { return m_FontGroup; }
    QWidget* pageParameters() const { return m_ParameterPart; }
    bool extended() const { return m_Extended; }

protected:
    // Qt sends a show event each time the dialog is shown, so work that may happen only once needs
    // a flag to guard it.
    void showEvent(QShowEvent* event) override;
    // Sends QDialog's own accept route through OnOK. OnOK must therefore close the dialog with
    // QDialog::accept() or done(), because a plain accept() would call OnOK again without end.
    void accept() override { OnOK(); }
    // Returning true keeps the event from the watched widget, so events that are not dealt with
    // here have to go on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void BuildStateGroup(StateGroup& group, const QString& title, bool bounds);
    SpinNumber MakeSpin(QWidget* parent, int id, int minimum, int maximum, bool limitEdit);
    Swatch MakeSwatch(QWidget* parent, const QString& caption);
    int CurrentFieldType() const;
    bool IsStarAddress() const;
    void ApplyTransparent(StateGroup& group);
    // ReadColour goes from text to colour and ColourText back, so a change to the text form in one
    // needs the same change in the other.
    static QColor ReadColour(const QString& value);
    static QString ColourText(const QColor& colour);
    static QString FirstTwo(const QComboBox* list);

    ObjectTag::Slots m_Lines;
    QString m_VersionStamp;
    QString m_FolderPath;
    QString m_PageName;
    // Has no default, so the constructor must set it. The control has to outlive the dialog and
    // keep the same current object while it is open, since the result goes to that object.
    DrawingControl* m_Control;
    int m_ObjectKind = 0;
    int m_TagFieldType = 0;
    // Starts true, so extended() reports true before the first toggle.
    bool m_Extended = true;
    bool m_Initialised = false;

    // These pointers start null. A widget with a Qt parent is deleted by that parent, so the
    // dialog must not delete it a second time.
    QLineEdit* m_Name = nullptr;
    QLabel* m_KindLabel = nullptr;
    QLabel* m_StampLabel = nullptr;
    // A QButtonGroup is not a widget but keeps its radio buttons exclusive; its checkedId() is -1
    // while none is checked.
    QButtonGroup* m_FieldTypes = nullptr;
    QLineEdit* m_Function = nullptr;
    QLabel* m_FunctionCaption = nullptr;
    QComboBox* m_SetpointType = nullptr;
    QLabel* m_SetpointTypeCaption = nullptr;
    QComboBox* m_ZoomTarget = nullptr;
    QLabel* m_ZoomTargetCaption = nullptr;
    QLineEdit* m_Range = nullptr;
    QLabel* m_RangeCaption = nullptr;
    QLineEdit* m_Description = nullptr;
    QLabel* m_DescriptionCaption = nullptr;
    QGroupBox* m_FontGroup = nullptr;
    QComboBox* m_FontName = nullptr;
    SpinNumber m_FontSize;
    QComboBox* m_Alignment = nullptr;
    QCheckBox* m_Bold = nullptr;
    QCheckBox* m_Italic = nullptr;
    QCheckBox* m_Strikethrough = nullptr;
    QCheckBox* m_Underline = nullptr;
    QWidget* m_ExtendedPart = nullptr;
    StateGroup m_Upper;
    StateGroup m_Normal;
    StateGroup m_Lower;
    QGroupBox* m_RotationGroup = nullptr;
    SpinNumber m_Rotation[4]; // minimum angle, maximum angle, range minimum, range maximum
    QWidget* m_ParameterPart = nullptr;
    SpinNumber m_SubsystemParam;
    SpinNumber m_SubgroupParam;
    QCheckBox* m_Alarm = nullptr;
    QCheckBox* m_Blocked = nullptr;
    QCheckBox* m_Blockable = nullptr;
    QLineEdit* m_Function2 = nullptr;
    QLabel* m_Function2Caption = nullptr;
    QCheckBox* m_FromController = nullptr;
    QComboBox* m_Place = nullptr;
    QLabel* m_PlaceCaption = nullptr;
    QComboBox* m_Case = nullptr;
    QLabel* m_CaseCaption = nullptr;
    QComboBox* m_Infix = nullptr;
    QLabel* m_InfixCaption = nullptr;
    QLineEdit* m_Precision = nullptr;
    QLabel* m_PrecisionCaption = nullptr;
    QLineEdit* m_ReplaceFrom = nullptr;
    QLineEdit* m_ReplaceTo = nullptr;
    QLabel* m_ReplaceCaption = nullptr;
    QCheckBox* m_Headers = nullptr;
    QLineEdit* m_Factor = nullptr;
    QLabel* m_FactorCaption = nullptr;
    QComboBox* m_Fill = nullptr;
    QLabel* m_FillCaption = nullptr;
    QComboBox* m_UnitType = nullptr;
    QLabel* m_UnitTypeCaption = nullptr;
    QComboBox* m_Unit = nullptr;
    QLabel* m_UnitCaption = nullptr;
    QPushButton* m_OkButton = nullptr;
    QPushButton* m_ExtendedButton = nullptr;
    QPushButton* m_CloseButton = nullptr;
};
