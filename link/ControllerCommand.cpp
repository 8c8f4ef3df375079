/*
 * Looks up the text of a request code in a table ordered by code number, so an entry out of place
 * gives wrong names.
 */
#include "link/ControllerCommand.h"

#include <array>

namespace {

// Entry 0 belongs to code 1 and entry 38 to code 39. RESERVE holds the place of code 28, which
// keeps LEES_CNF_M_RET at 29.
constexpr std::array<const char*, 39> kNames = {
    "INP_M_RET",
    "OUTP_M_RET",
    "IO_M_RET",
    "BLOK_M_RET",
    "ZET_KLOK_M_RET",
    "HAAL_KLOK_M_RET",
    "SND_AI_TYPE_M_RET",
    "RE_DALLAS_M_RET",
    "WR_DALLAS_M_RET",
    "PR_AL_LIST_M_RET",
    "SET_PTR_AL_LIST_M_RET",
    "DISP_AL_M_RET",
    "RAM_PLOT_M_RET",
    "CL_PLOT_M_RET",
    "REMOTE_SER_M_RET",
    "LOKALE_SER_M_RET",
    "END_SESSION_M_RET",
    "INP_Z_RET",
    "BLOK_Z_RET",
    "GET_CNF",
    "HAAL_RAMPL_SYSNR_M_RET",
    "HAAL_TYPE_M_RET",
    "PASSWORD_M_RET",
    "ALREQ_M_RET",
    "RESET_RP_PNTR_M_RET",
    "CLEAR_HIS_AL_M_RET",
    "SID_OUT_M_RET",
    "RESERVE",
    "LEES_CNF_M_RET",
    "LEES_NETSTAT",
    "OUTPLASTFMRET",
    "EEPRM_WIS_PARAMS_M_RET",
    "EEPRM_WIS_FTEKST_M_RET",
    "EEPROM_WIS_TOTAL_M_RET",
    "LEES_EEPROM_FIRST_M_RET",
    "LEES_EEPROM_LAST_M_RET",
    "LEES_EEPROM_SAME_M_RET",
    "LEES_EEPROM_PREV_M_RET",
    "LEES_EEPROM_NEXT_M_RET",
};

} // namespace

QString ControllerCommandName(int command)
{
    // Tested before the subtraction, since code 0 would turn into a huge index.
    if (command < 1 || command > static_cast<int>(kNames.size()))
        return QStringLiteral("Unknown");
    return QString::fromLatin1(kNames[static_cast<std::size_t>(command - 1)]);
}
