/*
 * Generates the text of a bash completion script from the command table. Small shell functions map
 * a command and option to a value kind, list each command's options and positional kinds, and turn
 * a kind into candidate words. The main function walks the words already typed to find the
 * command, then completes an option value, an option, a command name or the next positional. Names
 * and kinds come from the same table the parser uses, so the script offers what the parser
 * declares.
 */
#include "cli/BashCompletion.h"

#include "appstate/AppState.h"
#include "cli/CommandTable.h"

#include <sstream>

namespace {

// The parser's names as completion offers them: "-p,--port" gives "-p --port".
std::string Words(const std::string& names) {
    std::string words = names;
    for (char& c : words) {
        if (c == ',')
            c = ' ';
    }
    return words;
}

// The same names as a case pattern: "-p|--port".
std::string Pattern(const std::string& names) {
    std::string pattern = names;
    for (char& c : pattern) {
        if (c == ',')
            c = '|';
    }
    return pattern;
}

// The completion function's name for a kind of value.
const char* KindWord(ValueKind kind) {
    switch (kind) {
    case ValueKind::Slot:
        return "slot";
    case ValueKind::SlotOrOff:
        return "slot-or-off";
    case ValueKind::Port:
        return "port";
    case ValueKind::SettingsFile:
    case ValueKind::File:
        return "file";
    case ValueKind::MenuWord:
        return "menu";
    case ValueKind::Firmware:
        return "firmware";
    case ValueKind::Folder:
        return "folder";
    case ValueKind::SlotList:
        return "slot";
    case ValueKind::RecoveryStep:
        return "recovery-step";
    case ValueKind::Seconds: // a number: nothing to offer
    case ValueKind::None:
        break;
    }
    return "none";
}

// Joins the names of the non-positional rows into one space-separated list. For example,
// "-p,--port" and "--json" give "-p --port --json", and a list holding only positionals gives "".
std::string OptionWords(const std::vector<CliArgumentRow>& arguments) {
    std::string words;
    for (const CliArgumentRow& argument : arguments) {
        if (IsPositional(argument))
            continue;
        if (!words.empty())
            words += ' ';
        words += Words(argument.names);
    }
    return words;
}

// Case arms "COMMAND OPTION) echo KIND ;;" for every option that takes a
// value; the global ones match after any command, or none.
void AppendValueKinds(std::ostream& out) {
    for (const CliArgumentRow& option : GlobalOptions()) {
        if (option.value == ValueKind::None)
            continue;
        out << "    ";
        const std::string pattern = Pattern(option.names);
        // Splits the pattern at each '|' and writes one glob per name, so "-p|--port" becomes *"
        // -p"|*" --port". The leading star and space match "$1 $2" after any command or none. The
        // loop runs while start <= size so that the last name is written too.
        for (size_t start = 0; start <= pattern.size();) {
            const size_t end = std::min(pattern.find('|', start), pattern.size());
            out << (start > 0 ? "|" : "") << "*\" " << pattern.substr(start, end - start) << "\"";
            start = end + 1;
        }
        out << ") echo " << KindWord(option.value) << " ;;\n";
    }
    for (const CliCommandRow& command : CliCommands()) {
        for (const CliArgumentRow& option : command.arguments) {
            if (IsPositional(option) || option.value == ValueKind::None)
                continue;
            out << "    \"" << command.name << " " << option.names << "\") echo "
                << KindWord(option.value) << " ;;\n";
        }
    }
}

// Lists each command's positional kinds in table order so the shell can index them by how many
// positionals are already given. A command with none gets no arm, and the lookup then prints
// nothing.
void AppendPositionals(std::ostream& out) {
    for (const CliCommandRow& command : CliCommands()) {
        std::string kinds;
        for (const CliArgumentRow& argument : command.arguments) {
            if (IsPositional(argument))
                kinds += std::string(kinds.empty() ? "" : " ") + KindWord(argument.value);
        }
        if (!kinds.empty())
            out << "    " << command.name << ") echo \"" << kinds << "\" ;;\n";
    }
}

} // namespace

std::string BashCompletionScript() {
    std::ostringstream out;
    std::string commands;
    for (const CliCommandRow& command : CliCommands())
        commands += (commands.empty() ? "" : " ") + command.name;
    std::string globals = OptionWords(GlobalOptions());

    out << "# bash completion for adeduze-cli\n\n";
    out << "_adeduze_cli_value_kind() {\n  case \"$1 $2\" in\n";
    AppendValueKinds(out);
    out << "    *) echo none ;;\n  esac\n}\n\n";

    out << "_adeduze_cli_options() {\n  case \"$1\" in\n";
    for (const CliCommandRow& command : CliCommands()) {
        const std::string words = OptionWords(command.arguments);
        if (!words.empty())
            out << "    " << command.name << ") echo \"" << words << "\" ;;\n";
    }
    out << "  esac\n}\n\n";

    out << "_adeduze_cli_positionals() {\n  case \"$1\" in\n";
    AppendPositionals(out);
    out << "  esac\n}\n\n";

    // Offers every SLOT word, 18-0..18-255 and 2-0..2-255, matching the sections and file range
    // ParseSlotArgument accepts.
    out << "_adeduze_cli_slots() {\n  local n\n  for n in {0..255}; do printf '18-%d 2-%d ' "
           "\"$n\" \"$n\"; done\n}\n\n";

    // The firmware kind offers the indexes 0 through count - 1, the decimal form
    // ParseFirmwareArgument takes; with three entries, seq 0 2 gives 0 1 2.
    const size_t firmwareCount = DefaultFirmwareChoice().entries.size();
    out << "_adeduze_cli_complete_kind() {\n  local cur=$2\n  case \"$1\" in\n"
        << "    slot) COMPREPLY=($(compgen -W \"$(_adeduze_cli_slots)\" -- \"$cur\")) ;;\n"
        << "    slot-or-off) COMPREPLY=($(compgen -W \"$(_adeduze_cli_slots) off\" -- \"$cur\")) "
           ";;\n"
        << "    port) COMPREPLY=($(compgen -W \"1 2 3 4\" -- \"$cur\")) ;;\n"
        << "    menu) COMPREPLY=($(compgen -W \"" << kMenuWords[0] << " " << kMenuWords[1] << " "
        << kMenuWords[2] << "\" -- \"$cur\")) ;;\n"
        << "    recovery-step) COMPREPLY=($(compgen -W \"" << kRecoverySteps[0] << " "
        << kRecoverySteps[1] << "\" -- \"$cur\")) ;;\n"
        << "    firmware) COMPREPLY=($(compgen -W \"$(seq 0 " << firmwareCount - 1
        << ")\" -- \"$cur\")) ;;\n"
        << "    folder) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\")) "
           ";;\n"
        << "    file) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
        << "  esac\n}\n\n";

    // The loop reads the words before the cursor. A word after an option that takes a value is
    // skipped as that value, the first other non-option word is the command, and later ones count
    // as given positionals. skip ends at 1 only if the word just before the cursor is such an
    // option, so only then is its value's kind completed. Otherwise a dash word gets global plus
    // command options, no command yet gets command names, and else the next positional's kind, if
    // any remain.
    out << "_adeduze_cli() {\n"
        << "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
        << "  local command='' skip=0 given=0 i word kind\n"
        << "  COMPREPLY=()\n"
        << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "    word=${COMP_WORDS[i]}\n"
        << "    if ((skip)); then skip=0; continue; fi\n"
        << "    if [[ $word == -* ]]; then\n"
        << "      [[ $(_adeduze_cli_value_kind \"$command\" \"$word\") != none ]] && skip=1\n"
        << "    elif [[ -z $command ]]; then\n"
        << "      command=$word\n"
        << "    else\n"
        << "      given=$((given + 1))\n"
        << "    fi\n"
        << "  done\n"
        << "  if ((COMP_CWORD > 1)); then\n"
        << "    kind=$(_adeduze_cli_value_kind \"$command\" \"${COMP_WORDS[COMP_CWORD - 1]}\")\n"
        << "    if [[ $kind != none ]] && ((skip)); then\n"
        << "      _adeduze_cli_complete_kind \"$kind\" \"$cur\"\n"
        << "      return\n"
        << "    fi\n"
        << "  fi\n"
        << "  if [[ $cur == -* ]]; then\n"
        << "    COMPREPLY=($(compgen -W \"" << globals
        << " $(_adeduze_cli_options \"$command\")\" -- \"$cur\"))\n"
        << "  elif [[ -z $command ]]; then\n"
        << "    COMPREPLY=($(compgen -W \"" << commands << "\" -- \"$cur\"))\n"
        << "  else\n"
        << "    local kinds=($(_adeduze_cli_positionals \"$command\"))\n"
        << "    ((given < ${#kinds[@]})) && _adeduze_cli_complete_kind \"${kinds[given]}\" "
           "\"$cur\"\n"
        << "  fi\n"
        << "}\n\n"
        << "complete -F _adeduze_cli adeduze-cli\n";
    return out.str();
}
