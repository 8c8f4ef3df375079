#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace platform {

// What an update handler says about one command or status pane.
class CCmdUI
{
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}

    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(int state = 1) { m_checked = state != 0; }
    void SetText(const QString& text) { m_text = text; }

    unsigned m_nID;
    bool m_enabled = true;
    std::optional<bool> m_checked;
    std::optional<QString> m_text;
};

// A receiver of commands: a map from command id to handler, and one of update handlers. The
// frame routes a command along view, document, child frame, main frame and application, and
// the first target with a handler takes it.
class CCmdTarget
{
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    void OnCommand(unsigned id, Handler handler) { m_commands[id] = std::move(handler); }
    void OnUpdateCommand(unsigned id, UpdateHandler handler) { m_updates[id] = std::move(handler); }

    bool HasCommand(unsigned id) const { return m_commands.count(id) != 0; }
    bool HasUpdate(unsigned id) const { return m_updates.count(id) != 0; }

    // True when this target handled the command.
    virtual bool OnCmdMsg(unsigned id);
    // True when this target has an update handler for the id (and ran it).
    virtual bool OnUpdateCmdMsg(CCmdUI& ui);

private:
    std::map<unsigned, Handler> m_commands;
    std::map<unsigned, UpdateHandler> m_updates;
};

} // namespace platform
