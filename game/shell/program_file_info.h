// The program file information text: how the program was started and which
// program file ran, the first line of the multiplayer reports.
//
//   "<command line>  (exe: <modified>, <size> bytes, <working folder>)"
//   "<command line>  (Failed to open exe)"  when the program file is not found
//
// The command line is the first 259 characters of command_line_text, or with
// the arguments-only flag the part after the program path (the path runs
// from after a leading double quote to the next one, otherwise to the first
// blank or tab). The values of the secret options (gs_password,
// gs_game_password) are replaced by asterisks: the text goes into reports.
// The time is local, "%02d/%02m/%02y %02H:%02S:%02s" (day/month/year
// hour:minute:second).
#pragma once

class UNISTRING;

constexpr int PROGRAM_INFO_COMMAND_LINE_LIMIT = 259;

// Empties out, then fills it as above.
void program_file_info_text(UNISTRING& out, bool arguments_only);
