// The four line keys under display row 4: refusals, the cursor, and the dispatch on the label.
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"
#include "platform/MessageBox.h"

using platform::Beep;
using namespace qm8a;

void DispQM8APanel::OnVeld1() { UserAction(); Beep(); }
void DispQM8APanel::OnVeld2() { UserAction(); Beep(); }
void DispQM8APanel::OnVeld3() { UserAction(); Beep(); }
void DispQM8APanel::OnVeld4() { UserAction(); Beep(); }
