/*
 * Draws one random soak step from a seeded SoakRandom and the world as it stands. DrawStep picks a
 * kind by weight and fills in the arguments, the input files and, where the soak can work them out
 * itself, the bytes the slot must hold afterwards. It then draws a capacity, the fault lines for
 * phone.ini and a stop. Every choice takes numbers from the one rng in a fixed order, so a seed
 * and world give the same step, and adding or reordering a draw shifts every later step of that
 * seed. Words in images and records are little-endian.
 */
#include "SoakStep.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sstream>

namespace {

// One MiB: the capacity nine steps in ten give the phone.
constexpr uint64_t kDefaultCapacity = 1024 * 1024;
// The little-endian first word of a UFIF 2.0 image, as Convertible and DrawUpload test it.
constexpr uint32_t kUfif20Tag = 0x20000000;
constexpr size_t kSlotLimit = 65536;

// Slots the demo phone fills, a few it leaves absent, and the library slots.
const std::vector<std::string> kSlots{"18-9",  "18-10", "18-11", "18-12", "18-13", "18-14",
                                      "18-15", "18-16", "18-17", "18-18", "18-19", "18-20",
                                      "18-25", "18-0",  "18-3",  "18-31", "2-10",  "2-11",
                                      "2-12",  "2-13",  "2-16",  "2-17",  "2-18"};
// The slots prefs-set may name with --library.
const std::vector<std::string> kLibrarySlots{"2-10", "2-11", "2-12", "2-13", "2-16", "2-17"};
// Only three names, so a later backup often lands on a folder that already exists.
const std::vector<std::string> kBackupFolders{"bk1", "bk2", "bk3"};

// No bounds check: the caller must leave at + 4 within the vector.
void PutWord(Bytes& bytes, size_t at, uint32_t word) {
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

// Bytes past the end read as zero, so {AB} gives 0x000000AB, and a short image never reads out of
// range.
uint32_t WordAt(const Bytes& bytes, size_t at) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        word |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return word;
}

// A program file: a UFIF header with `tag` and a name, a body of chance
// bytes, and a few trailing no-ops the upload must cut.
Bytes ProgramFile(SoakRandom& rng, uint32_t tag, size_t size, int number) {
    Bytes image(std::max<size_t>(size, 20));
    for (auto& b : image)
        b = static_cast<uint8_t>(rng.next());
    PutWord(image, 0, tag);
    const std::string name = "Soak " + std::to_string(number);
    for (size_t i = 0; i < 16; ++i)
        image[4 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
    image.resize(size);
    // Zero to three C0 46 pairs; the random body may itself end in C0 46, which
    // WithoutTrailingNops also removes.
    for (auto pairs = rng.below(4); pairs > 0; --pairs) {
        image.push_back(0xC0);
        image.push_back(0x46);
    }
    return image;
}

// Shapes by roll: 0..19 the demo's convertible program, 20..24 an empty file, 25..29 a
// 65537..70000 byte program with tag 0x20010000, and the rest 1..40000 bytes under one of four
// tags.
Bytes UploadFile(SoakRandom& rng, const SoakWorld& world, int number) {
    const size_t shape = rng.below(100);
    if (shape < 20)
        return world.convertible;
    if (shape < 25)
        return Bytes{};
    if (shape < 30)
        return ProgramFile(rng, 0x20010000, static_cast<size_t>(rng.between(65537, 70000)), number);
    static const std::vector<uint32_t> tags{0x20010000, 0x20031004, kUfif20Tag, 0x00000000};
    return ProgramFile(rng, rng.pick(tags), static_cast<size_t>(rng.between(1, 40000)), number);
}

// The slots that hold a UFIF 2.0 program now.
std::vector<std::string> Convertible(const SandboxState& state) {
    // Only the tag word is checked, and only on images of 20 bytes or more.
    std::vector<std::string> found;
    for (const auto& [slot, bytes] : state.slots)
        if (bytes.size() >= 20 && WordAt(bytes, 0) == kUfif20Tag)
            found.push_back(slot);
    return found;
}

// The slot the preference record names for the UFIF2 library (2-17 when it
// names none or cannot be read).
std::string LibrarySlot(const SandboxState& state) {
    // The record keeps the library's section in byte 6 and file in byte 7; a missing, short or
    // file-0 record counts as 2-17. Bytes 6 = 17 and 7 = 2 give "2-17".
    const auto record = state.slot("2-18");
    if (!record || record->size() < 10 || (*record)[7] == 0)
        return "2-17";
    return std::to_string((*record)[7]) + "-" + std::to_string((*record)[6]);
}

uint64_t PhoneTotal(const SandboxState& state) {
    uint64_t total = 0;
    for (const auto& [slot, bytes] : state.slots)
        total += bytes.size();
    return total;
}

// Picks one answer uniformly from the list for the call. sizeLies adds sizes around the slot's
// real one, so for 12000 bytes it adds 6000 and 12001; failedAnswers adds error codes to the write
// and clear answers.
std::string Answer(SoakRandom& rng, const std::string& call, const FaultMix& mix, size_t slotSize) {
    std::vector<std::string> answers;
    if (call == "GetNVMFileSize") {
        answers = {"-1", "-5", "-8", "-12", "-153"};
        if (mix.sizeLies)
            for (const size_t lie :
                 {size_t{0}, size_t{5}, size_t{100}, slotSize / 2, slotSize + 1, size_t{70000}})
                answers.push_back(std::to_string(lie));
    } else if (call == "ReadNVMFile") {
        answers = {"-1", "-8", "-12", "-153"};
        if (mix.sizeLies)
            answers.insert(answers.end(), {"short", "0", "5", "2147483647"});
    } else if (call == "WriteNVMFile") {
        answers = {"other-bytes", "0", "5"};
        if (mix.failedAnswers)
            answers.insert(answers.end(), {"-1", "-7", "-8", "-12"});
    } else {
        answers = {"0"};
        if (mix.failedAnswers)
            answers.insert(answers.end(), {"-1", "-8", "-12", "-153"});
    }
    return rng.pick(answers);
}

// 45% of steps get no faults. Otherwise one or two keys are drawn: 8% InitGBPMode, 4% EndGBPMode,
// 88% a file call on a slot.
std::vector<std::string> DrawFaults(SoakRandom& rng, const SoakWorld& world, const Step& step) {
    std::vector<std::string> lines;
    if (rng.chance(45))
        return lines;
    std::vector<std::string> used;
    for (auto count = rng.between(1, 2); count > 0; --count) {
        const size_t family = rng.below(100);
        std::string key;
        std::string answer;
        if (family < 8) {
            key = "InitGBPMode#" + std::to_string(rng.between(1, 3));
            answer = rng.pick(std::vector<std::string>{"-1", "-3", "-8"});
        } else if (family < 12) {
            key = "EndGBPMode";
            answer = "-1";
        } else {
            static const std::vector<std::string> calls{"GetNVMFileSize", "ReadNVMFile",
                                                        "WriteNVMFile", "ClearNVMFile"};
            const std::string& call = rng.pick(calls);
            // Three times in four the fault aims at the step's own slot, when it has one.
            const std::string slot =
                !step.slot.empty() && rng.chance(75) ? step.slot : rng.pick(kSlots);
            key = call + " " + slot;
            // The suffix keeps the same call and slot apart as separate keys, so one step can hold
            // both "ReadNVMFile 18-9" and "ReadNVMFile 18-9#2".
            if (rng.chance(60))
                key += "#" + std::to_string(rng.between(1, 3));
            const auto bytes = world.state->slot(slot);
            // An absent slot is taken as 12000 bytes for the size lies.
            answer = Answer(rng, call, world.mix, bytes ? bytes->size() : 12000);
        }
        // A repeated key is skipped rather than redrawn, so two draws may leave one line.
        if (std::find(used.begin(), used.end(), key) != used.end())
            continue; // the same fault twice makes phone.ini malformed
        used.push_back(key);
        lines.push_back(key + " = " + answer);
    }
    return lines;
}

// Download, convert and backup first take 15% for a stop at the local save. Then 12% get a signal
// at a phone call, 13% a delayed kill and the rest run to the end.
StepStop DrawStop(SoakRandom& rng, StepKind kind) {
    StepStop stop;
    const bool savesLocally =
        kind == StepKind::Download || kind == StepKind::Convert || kind == StepKind::Backup;
    if (savesLocally && rng.chance(15)) {
        stop.kind = StepStop::Kind::AtLocalSave;
        return stop;
    }
    const size_t how = rng.below(100);
    if (how < 12) {
        stop.kind = rng.chance(50) ? StepStop::Kind::BeforeCall : StepStop::Kind::AfterCall;
        stop.call = static_cast<int>(rng.between(1, 25));
        // SIGKILL four times in five, SIGINT otherwise; the call number is 1..25.
        stop.signal = rng.chance(80) ? SIGKILL : SIGINT;
    } else if (how < 25) {
        stop.kind = StepStop::Kind::AfterDelay;
        stop.delayMs = static_cast<int>(rng.between(0, 1500));
    }
    return stop;
}

// The weights add up to 100. The roll walks down the table: roll 45 minus 30 leaves 15, minus 10
// leaves 5, and 5 < 8 picks Clear.
StepKind DrawKind(SoakRandom& rng, const SoakWorld& world) {
    static const std::vector<std::pair<StepKind, int>> weights{
        {StepKind::Upload, 30},  {StepKind::Download, 10}, {StepKind::Clear, 8},
        {StepKind::Convert, 10}, {StepKind::PrefsSet, 7},  {StepKind::Ufif2Lib, 5},
        {StepKind::Prg3Lib, 5},  {StepKind::Backup, 8},    {StepKind::Restore, 9},
        {StepKind::Diff, 8}};
    int total = 0;
    for (const auto& [kind, weight] : weights)
        total += weight;
    auto roll = static_cast<int>(rng.below(static_cast<size_t>(total)));
    StepKind kind = StepKind::Upload;
    for (const auto& [candidate, weight] : weights) {
        if (roll < weight) {
            kind = candidate;
            break;
        }
        roll -= weight;
    }
    // Restore and diff pick from world.backups, and below(0) must not be called, so with no backup
    // yet the step becomes a backup.
    if ((kind == StepKind::Restore || kind == StepKind::Diff) && world.backups.empty())
        return StepKind::Backup;
    return kind;
}

void DrawUpload(SoakRandom& rng, const SoakWorld& world, Step& step, int number) {
    step.slot = rng.pick(kSlots);
    step.file = "up.bin";
    const Bytes file = UploadFile(rng, world, number);
    step.inputs[step.file] = file;
    step.args = {"upload", step.slot, step.file};
    const bool ufif20 = file.size() >= 4 && WordAt(file, 0) == kUfif20Tag;
    // Half of UFIF 2.0 uploads convert. Of the rest, 90% get --no-convert and 10% get neither
    // option. Other files get neither.
    const bool convert = ufif20 && rng.chance(50);
    step.convert = convert;
    step.lzo = rng.chance(35);
    if (step.lzo)
        step.args.push_back("--lzo");
    if (convert) {
        step.args.push_back("--convert");
        if (rng.chance(50))
            step.args.insert(step.args.end(), {"--firmware", std::to_string(rng.between(0, 6))});
    } else if (ufif20 && rng.chance(90)) {
        step.args.push_back("--no-convert");
    }
    // Unchanged bytes, not compressed, that fit: the soak knows them itself.
    // A UFIF 2.0 program given neither option is answered Cancel: not written.
    const bool unchanged =
        !ufif20 || std::find(step.args.begin(), step.args.end(), "--no-convert") != step.args.end();
    // intended stays nullopt for converted, compressed or oversized uploads. Example: a 40000-byte
    // file ending in three C0 46 pairs gives 39994 intended bytes; an empty file gives empty
    // intended bytes.
    const Bytes trimmed = WithoutTrailingNops(file);
    if (unchanged && !step.lzo && trimmed.size() <= kSlotLimit)
        step.intended = trimmed;
}

// "18-9" as the record stores it: file, then section.
void PutSlot(Bytes& record, size_t at, const std::string& slot) {
    // "18-9" puts 9 at record[at] and 18 at record[at + 1]; stoi throws on a slot without numbers
    // on either side of the dash.
    const size_t dash = slot.find('-');
    record[at] = static_cast<uint8_t>(std::stoi(slot.substr(dash + 1)));
    record[at + 1] = static_cast<uint8_t>(std::stoi(slot.substr(0, dash)));
}

// The preference record is "ZUV2", the menu mode (programs 03, data 07,
// all FF), 0, the library slot (file, section; a record that names none
// stands for 2-17 and is written so) and the autorun slot (file, section;
// 0 0 for off), two bytes kept as they were. The soak works out the new
// record from a whole one with a known menu mode.
void DrawPrefsSet(SoakRandom& rng, const SoakWorld& world, Step& step) {
    static const std::vector<std::string> menus{"programs", "data", "all"};
    // menus[i] and menuCodes[i] go together.
    static const std::vector<uint8_t> menuCodes{0x03, 0x07, 0xFF};
    step.slot = "2-18";
    step.args = {"prefs-set"};
    const auto before = world.state->slot(step.slot);
    std::optional<Bytes> record;
    // Only the first 12 bytes of a record that starts with "ZUV2" are worked on. Without one, the
    // options are still drawn but intended stays nullopt.
    if (before && before->size() >= 12 && std::equal(before->begin(), before->begin() + 4, "ZUV2"))
        record = Bytes(before->begin(), before->begin() + 12);
    // The menu is known when the old byte is one of the three codes, or when --menu sets it below.
    bool menuKnown =
        record && std::find(menuCodes.begin(), menuCodes.end(), (*record)[4]) != menuCodes.end();
    if (rng.chance(50)) {
        const size_t menu = rng.below(menus.size());
        step.args.insert(step.args.end(), {"--menu", menus[menu]});
        if (record)
            (*record)[4] = menuCodes[menu];
        menuKnown = true;
    }
    if (rng.chance(40)) {
        const std::string& library = rng.pick(kLibrarySlots);
        step.args.insert(step.args.end(), {"--library", library});
        if (record)
            PutSlot(*record, 6, library);
    }
    // After any --library, a record naming no library is written as naming 2-17.
    if (record && (*record)[7] == 0)
        PutSlot(*record, 6, "2-17");
    // args of size 1 holds only "prefs-set", so autorun is forced when no other option was drawn.
    if (rng.chance(50) || step.args.size() == 1) {
        const std::string autorun = rng.chance(25) ? std::string("off") : rng.pick(kSlots);
        step.args.insert(step.args.end(), {"--autorun", autorun});
        if (record && autorun == "off")
            (*record)[8] = (*record)[9] = 0;
        else if (record)
            PutSlot(*record, 8, autorun);
    } else if (record && (*record)[8] == 0) {
        (*record)[9] = 0;
    }
    // Byte 5 is written as 0 in the intended record.
    if (record && menuKnown) {
        (*record)[5] = 0;
        step.intended = record;
    }
}

// A PRG3 library definition: its release and some words, one a line; the
// table is each word in 4 little-endian bytes, the release first.
void DrawPrg3Library(SoakRandom& rng, Step& step) {
    step.slot = "2-16";
    step.file = "lib3.txt";
    const auto release = static_cast<uint32_t>(rng.between(0, 9));
    std::string text = "RELEASE=" + std::to_string(release) + "\n";
    std::vector<uint32_t> words{release};
    // count runs down, so the lines are named FuncN down to Func1: a count of 2 writes Func2 then
    // Func1.
    for (auto count = rng.between(0, 60); count > 0; --count) {
        const auto word = static_cast<uint32_t>(rng.next());
        char line[32];
        // Eight upper-case hex digits, then the name.
        std::snprintf(line, sizeof line, "%08X Func%u\n", word, static_cast<unsigned>(count));
        text += line;
        words.push_back(word);
    }
    step.inputs[step.file] = Bytes(text.begin(), text.end());
    // The release word comes first. Release 3 and no words give the 4-byte table 03 00 00 00.
    Bytes table(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        PutWord(table, i * 4, words[i]);
    step.intended = table;
    step.args = {"prg3-lib", step.file};
}

// Reached only for Backup, Restore and Diff. default covers Diff, and both it and Restore rely on
// DrawKind having left world.backups non-empty.
void DrawBackupCommand(SoakRandom& rng, const SoakWorld& world, Step& step) {
    switch (step.kind) {
    case StepKind::Backup: {
        step.dir = rng.pick(kBackupFolders);
        step.args = {"backup", step.dir};
        const bool exists =
            std::find(world.backups.begin(), world.backups.end(), step.dir) != world.backups.end();
        // An existing folder gets --force 85% of the time; otherwise the command runs without it.
        if (exists && rng.chance(85))
            step.args.push_back("--force");
        break;
    }
    case StepKind::Restore:
        step.dir = rng.pick(world.backups);
        // A dry run makes writes() false for this step.
        step.dryRun = rng.chance(15);
        step.args = {"-y", "restore", step.dir};
        if (step.dryRun)
            step.args.push_back("--dry-run");
        break;
    default:
        step.dir = rng.pick(world.backups);
        step.args = {"--json", "diff", step.dir};
        break;
    }
    // A slot for faults to aim at.
    step.slot = rng.pick(kSlots);
}

} // namespace

Bytes WithoutTrailingNops(Bytes image) {
    // Takes pairs off the end until the last two bytes are not C0 46, so C0 46 C0 46 loses all
    // four bytes and a lone trailing 46 stays.
    while (image.size() >= 2 && image[image.size() - 2] == 0xC0 && image.back() == 0x46)
        image.resize(image.size() - 2);
    return image;
}

// Download, backup, diff and a dry-run restore return false; every other kind returns true.
bool Step::writes() const {
    switch (kind) {
    case StepKind::Download:
    case StepKind::Backup:
    case StepKind::Diff:
        return false;
    case StepKind::Restore:
        return !dryRun;
    default:
        return true;
    }
}

std::string Step::phoneIni() const {
    // Capacity and baud are always written, even a baud of 0; the [faults] section appears only
    // when there is a line.
    std::string text = "capacity = " + std::to_string(capacity) + "\n";
    text += "baud = " + std::to_string(baud) + "\n";
    if (!faults.empty()) {
        text += "[faults]\n";
        for (const std::string& line : faults)
            text += line + "\n";
    }
    return text;
}

std::string Step::describe() const {
    std::ostringstream out;
    out << "  command: adeduze-cli";
    for (const std::string& arg : args)
        out << ' ' << arg;
    out << "\n  phone.ini:\n";
    // Each phone.ini line is indented under its heading so the block can be read back by eye.
    std::istringstream ini(phoneIni());
    for (std::string line; std::getline(ini, line);)
        out << "    " << line << "\n";
    switch (stop.kind) {
    case StepStop::Kind::None:
        out << "  stop: none\n";
        break;
    case StepStop::Kind::BeforeCall:
    case StepStop::Kind::AfterCall:
        out << "  stop: signal " << stop.signal
            << (stop.kind == StepStop::Kind::BeforeCall ? " before" : " after") << " phone call "
            << stop.call << "\n";
        break;
    case StepStop::Kind::AfterDelay:
        out << "  stop: SIGKILL after " << stop.delayMs << " ms\n";
        break;
    case StepStop::Kind::AtLocalSave:
        out << "  stop: SIGKILL when a temporary file or folder appears in the work folder\n";
        break;
    }
    return out.str();
}

// The order of draws is kind, command, capacity, faults and stop; faults come after the command so
// that they can aim at step.slot.
Step DrawStep(SoakRandom& rng, const SoakWorld& world, int number) {
    Step step;
    step.kind = DrawKind(rng, world);
    switch (step.kind) {
    case StepKind::Upload:
        DrawUpload(rng, world, step, number);
        break;
    case StepKind::Download:
        step.slot = rng.pick(kSlots);
        step.file = rng.chance(50) ? "down.bin" : "down2.bin";
        step.args = {"download", step.slot, step.file};
        break;
    case StepKind::Clear:
        step.slot = rng.pick(kSlots);
        step.args = {"clear", step.slot};
        step.intendedAbsent = true;
        break;
    case StepKind::Convert: {
        const auto convertible = Convertible(*world.state);
        step.slot =
            !convertible.empty() && rng.chance(80) ? rng.pick(convertible) : rng.pick(kSlots);
        step.args = {"convert", step.slot};
        if (rng.chance(50))
            step.args.insert(step.args.end(), {"--firmware", std::to_string(rng.between(0, 6))});
        break;
    }
    case StepKind::PrefsSet:
        DrawPrefsSet(rng, world, step);
        break;
    case StepKind::Ufif2Lib:
        step.slot = LibrarySlot(*world.state);
        step.file = "lib2.bin";
        step.inputs[step.file] =
            rng.chance(70)
                ? world.library
                : ProgramFile(rng, 0x20010000, static_cast<size_t>(rng.between(20, 9000)), number);
        step.args = {"-y", "ufif2-lib", step.file};
        break;
    case StepKind::Prg3Lib:
        DrawPrg3Library(rng, step);
        break;
    case StepKind::Backup:
    case StepKind::Restore:
    case StepKind::Diff:
        DrawBackupCommand(rng, world, step);
        break;
    }
    // One step in ten sets the capacity just above what the phone holds: a total of 200000 bytes
    // gives 200000..230000.
    step.capacity = rng.chance(10)
                        ? PhoneTotal(*world.state) + static_cast<uint64_t>(rng.between(0, 30000))
                        : kDefaultCapacity;
    step.faults = DrawFaults(rng, world, step);
    step.stop = DrawStop(rng, step.kind);
    // A slow link gives a kill after a delay something to land in: about a
    // second for a slot's transfer, a few for the whole phone.
    if (step.stop.kind == StepStop::Kind::AfterDelay) {
        const bool wholePhone = step.kind == StepKind::Backup || step.kind == StepKind::Restore ||
                                step.kind == StepKind::Diff;
        // baud is set only for a delayed kill; every other step keeps the default 0.
        step.baud = wholePhone ? 921600 : 115200;
    }
    return step;
}
