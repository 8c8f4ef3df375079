#pragma once

#include <QString>

// The request code, first byte of every binary request. Codes 52 to 59 are known only to the
// console paths.
enum ControllerCommand : quint8 {
    INP_M_RET = 1,
    OUTP_M_RET = 2,
    IO_M_RET = 3,
    BLOK_M_RET = 4,
    ZET_KLOK_M_RET = 5,
    HAAL_KLOK_M_RET = 6,
    SND_AI_TYPE_M_RET = 7,
    RE_DALLAS_M_RET = 8,
    WR_DALLAS_M_RET = 9,
    PR_AL_LIST_M_RET = 10,
    SET_PTR_AL_LIST_M_RET = 11,
    DISP_AL_M_RET = 12,
    RAM_PLOT_M_RET = 13,
    CL_PLOT_M_RET = 14,
    REMOTE_SER_M_RET = 15,
    LOKALE_SER_M_RET = 16,
    END_SESSION_M_RET = 17,
    INP_Z_RET = 18,
    BLOK_Z_RET = 19,
    GET_CNF = 20,
    HAAL_RAMPL_SYSNR_M_RET = 21,
    HAAL_TYPE_M_RET = 22,
    PASSWORD_M_RET = 23,
    ALREQ_M_RET = 24,
    RESET_RP_PNTR_M_RET = 25,
    CLEAR_HIS_AL_M_RET = 26,
    SID_OUT_M_RET = 27,
    RESERVE = 28,
    LEES_CNF_M_RET = 29,
    LEES_NETSTAT = 30,
    OUTPLASTFMRET = 31,
    EEPRM_WIS_PARAMS_M_RET = 32,
    EEPRM_WIS_FTEKST_M_RET = 33,
    EEPROM_WIS_TOTAL_M_RET = 34,
    LEES_EEPROM_FIRST_M_RET = 35,
    LEES_EEPROM_LAST_M_RET = 36,
    LEES_EEPROM_SAME_M_RET = 37,
    LEES_EEPROM_PREV_M_RET = 38,
    LEES_EEPROM_NEXT_M_RET = 39,
    RAMPL_CUR_M_RET = 52,
    RAMPL_PREV_M_RET = 53,
    RAMPL_NEXT_M_RET = 54,
    ID_M_RET = 55,
    COP_M_RET = 56,
    DEF_M_RET = 57,
    MK_READ_M_RET = 58,
    MK_WRITE_M_RET = 59,
};

// The name the request trace prints: that of codes 1 to 39, "Unknown" for any other code.
QString ControllerCommandName(int command);
