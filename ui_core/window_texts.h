// The main window's own texts, in the language in use.
#pragma once

#include <string>

namespace kestrow::ui_core {

std::string start_caption();                 // btnStart while idle: "検査開始"
std::string stop_caption();                  // btnStart while checking: "中止"
std::string finished_message();              // after a check: "終了しました"
std::string interrupted_message();           // after a stopped check: "検査を中断しました"
std::string chooser_caption();               // the folder chooser: "ﾃﾞｨﾚｸﾄﾘの選択"
std::string salvage_chooser_caption();       // the folder chooser of Salvage...
std::string salvage_during_check_message();  // Salvage... clicked while a check runs

}  // namespace kestrow::ui_core
