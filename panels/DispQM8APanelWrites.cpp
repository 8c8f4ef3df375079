// The writes of the large-family panel: block and unblock in the block choice, clearing an
// input function, and ENTER.
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"
#include "platform/MessageBox.h"

using platform::Beep;
using namespace qm8a;

void DispQM8APanel::OnEnter() { UserAction(); Beep(); }
void DispQM8APanel::BlockChoice(bool) { Beep(); }
void DispQM8APanel::ClearInputFunction() { Beep(); }
