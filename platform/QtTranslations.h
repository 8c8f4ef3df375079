#pragma once

namespace platform {

// Qt's own texts (the standard buttons "Ja", "Nee", "Annuleren" and the standard dialogs) in
// Dutch, as every text of ours is. Without Debian's translation files nothing changes.
// Returns false when they were not found.
bool InstallQtTranslations();

} // namespace platform
