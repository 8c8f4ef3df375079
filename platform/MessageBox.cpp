/*
 * Asks the user through a modal box and returns the caller's answer code, or finds an answer
 * without a person. The type value packs the choice of buttons into bits 0 to 3, the icon into
 * bits 4 to 7 and the default button into bits 8 to 11; small helpers cut these out and map them
 * to Qt's values. A live script gets the question first, then comes the platform check, and a real
 * box is built last. The script in force is shared by all calls through one pointer.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

namespace platform {
namespace {

// Null while no script lives. Not owned: a script enters itself when constructed and puts its
// predecessor back when destroyed.
MessageBoxScript* g_script = nullptr;

// The order counts: defaultAnswer uses the default-button bits as an index into this list.
QList<int> buttonsOf(unsigned type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The box as lines on standard error, with the line breaks of the texts ("\r\n", "\n\r").
void writeToStandardError(const QString& caption, const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // Comes last, since replacing every \r earlier would make two line breaks out of one \r\n.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray out = (caption + QLatin1String(": ") + lines + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stderr);
    std::fflush(stderr);
}

} // namespace

bool NobodyCanAnswer()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

int defaultAnswer(unsigned type)
{
    const QList<int> buttons = buttonsOf(type);
    // The index is held to the last button, so MB_YESNO with MB_DEFBUTTON3 gives min(2, 1) = 1 and
    // thus IDNO.
    const qsizetype index = std::min<qsizetype>((type >> 8) & 0xF, buttons.size() - 1);
    return buttons[index];
}

std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, unsigned type, const QString& caption,
                                              QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(iconOf(type), caption, text, QMessageBox::NoButton,
                                             parent ? parent : QApplication::activeWindow());
    for (int answer : buttonsOf(type))
        box->addButton(standardButton(answer));
    // Has to follow the loop above, as Qt accepts only a button that the box already has.
    box->setDefaultButton(standardButton(defaultAnswer(type)));
    return box;
}

int MessageBox(const QString& text, unsigned type, const QString& caption, QWidget* parent)
{
    // Comes before the title is worked out, so a script records the caption as the caller passed
    // it, even when empty.
    if (g_script)
        return g_script->take(text, type, caption);
    const QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
    if (NobodyCanAnswer()) {
        writeToStandardError(title, text);
        return defaultAnswer(type);
    }

    const int pressed = CreateMessageBox(text, type, title, parent)->exec();
    for (int answer : buttonsOf(type)) {
        if (pressed == standardButton(answer))
            return answer;
    }
    // Closing the box without a button counts as Cancel where there is one, else as its default.
    return buttonsOf(type).contains(IDCANCEL) ? IDCANCEL : defaultAnswer(type);
}

// Scripts nest and the newest one answers, so they have to be destroyed in reverse order of
// creation for the pointer to stay on a live one.
MessageBoxScript::MessageBoxScript(QList<int> answers)
    : m_answers(std::move(answers)), m_previous(g_script)
{
    g_script = this;
}

MessageBoxScript::~MessageBoxScript()
{
    g_script = m_previous;
}

QStringList MessageBoxScript::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}

int MessageBoxScript::take(const QString& text, unsigned type, const QString& caption)
{
    // Recorded before the callback runs, while the answer is taken after it. With answers {IDYES,
    // IDNO}, a box opened from the callback gets IDYES and the outer box IDNO.
    m_shown.append({text, type, caption});
    if (m_whileShown) {
        const Shown shown = m_shown.last(); // a box opened meanwhile adds to the list
        m_whileShown(shown);
    }
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return defaultAnswer(type);
}

void Beep()
{
    if (g_script)
        g_script->beep();
    else
        QApplication::beep();
}

} // namespace platform
