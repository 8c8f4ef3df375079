#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace platform {

// Buttons, icons and answers of a message box, with the values the callers compare against.
enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum MessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Shows a modal message box and returns the button pressed. Every procedure asks through
// here, so a test can answer with a script instead of a person. Where nobody can answer (the
// offscreen platform), the caption and text go to standard error and the box takes its
// default button.
int MessageBox(const QString& text, unsigned type = MB_OK, const QString& caption = QString(),
               QWidget* parent = nullptr);

// The box that MessageBox shows, with the type's standard buttons and default button.
std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, unsigned type, const QString& caption,
                                              QWidget* parent);

// True on the platforms that show nothing on a screen (offscreen, minimal): a modal window
// there would wait for ever.
bool NobodyCanAnswer();

// The button a box of this type falls back on (its default button).
int defaultAnswer(unsigned type);

// While an object of this class lives, message boxes are not shown: each is recorded and
// answered with the next scripted answer, or with its default button when the script has run
// out.
class MessageBoxScript
{
public:
    struct Shown
    {
        QString text;
        unsigned type;
        QString caption;
    };

    explicit MessageBoxScript(QList<int> answers = {});
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void answer(int button) { m_answers.append(button); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }
    // The beeps sounded while the script lives.
    int beeps() const { return m_beeps; }
    void beep() { ++m_beeps; }
    // Runs while each box is up, as the events that a modal box lets through would.
    void whileShown(std::function<void(const Shown&)> run) { m_whileShown = std::move(run); }

    int take(const QString& text, unsigned type, const QString& caption);

private:
    QList<int> m_answers;
    QList<Shown> m_shown;
    std::function<void(const Shown&)> m_whileShown;
    MessageBoxScript* m_previous;
    int m_beeps = 0;
};

// Beep, as the procedures do on a refusal that needs no text; a MessageBoxScript counts it.
void Beep();

} // namespace platform
