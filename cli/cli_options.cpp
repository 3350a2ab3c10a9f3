/*
 * Turns the argument list of corvane-cut into one CliOptions, or into a single error text.
 * ParseCliOptions walks the arguments once and hands each option to the parser for its kind, which
 * stores the value and may change the mode; arguments that are not options are set aside.
 * TakePositionals runs after the walk, because options may follow the paths and times, and checks
 * the collected options against the final mode. The parsers return false with the error filled in,
 * and the options may then be half filled.
 */
#include "cli/cli_options.h"

#include "cli/time_text.h"
#include "job/shape_values.h"
#include "lang/translate.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <iterator>
#include <map>

namespace corvane {

namespace {

// The options that take a tag text, and where each one lands.
struct TextOption {
    const char* name;
    // A pointer to a member, not to a string, so the constant table can serve whichever CliOptions
    // object is being filled.
    std::string CliOptions::*field;
};

// A new tag option needs a row here and a line in the usage text; the parsing loop finds it
// through FindTextOption.
constexpr TextOption TEXT_OPTIONS[] = {
    {"--title", &CliOptions::title},
    {"--artist", &CliOptions::artist},
    {"--album", &CliOptions::album},
    {"--comment", &CliOptions::comment},
};

// Expects the bare name, with any "=value" already cut off. The result points into the static
// table and is null for a name that is not a tag option, which ParseCliOptions takes as the sign
// to try the flags.
const TextOption* FindTextOption(const std::string& name)
{
    for (const TextOption& option : TEXT_OPTIONS) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// The items of a comma-separated list, empty ones too.
std::vector<std::string> ListItems(const std::string& text)
{
    std::vector<std::string> items;
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        // Without a further comma, the length passed is npos and substr takes the rest. So "1:00,"
        // gives "1:00" and an empty item, and an empty text gives one empty item; the result is
        // never an empty list, and the time parsers get to judge the empty items.
        items.push_back(text.substr(begin, comma == std::string::npos ? comma : comma - begin));
        if (comma == std::string::npos)
            return items;
        begin = comma + 1;
    }
}

// "1:00,2:30.5,3:10": times as --exact takes them.
bool ParseTimeList(const std::string& text, std::vector<int64_t>& times, std::string& error)
{
    // Emptied first, so a repeated --split-at replaces the earlier list instead of adding to it.
    // At the first bad item the function stops, with the items before it already stored.
    times.clear();
    for (const std::string& item : ListItems(text)) {
        int64_t ms = 0;
        if (!ParseTimeTextMs(item, ms)) {
            error = Fill(Tr("invalid split point '%s' in --split-at: expected seconds, M:S or "
                            "H:M:S with up to three decimals"),
                         {item});
            return false;
        }
        times.push_back(ms);
    }
    return true;
}

// "1:00-1:30,5:00-5:20.5": the stretches --remove takes out, each START-END
// in --exact's times, in order and apart (one may start where the one before
// ends).
bool ParseStretchList(const std::string& text, std::vector<std::pair<int64_t, int64_t>>& stretches,
                      std::string& error)
{
    // A second --remove starts afresh here too, so the order check below compares stretches of one
    // list only.
    stretches.clear();
    for (const std::string& item : ListItems(text)) {
        // The first dash divides the item: "1:00-1:30" gives "1:00" and "1:30". Any later dash
        // stays in the end time and is left to ParseTimeTextMs.
        const size_t dash = item.find('-');
        int64_t start = 0;
        int64_t end = 0;
        if (dash == std::string::npos || !ParseTimeTextMs(item.substr(0, dash), start) ||
            !ParseTimeTextMs(item.substr(dash + 1), end)) {
            error = Fill(Tr("invalid stretch '%s' in --remove: expected START-END, each in "
                            "seconds, M:S or H:M:S with up to three decimals"),
                         {item});
            return false;
        }
        // Equal times are refused as well, so a stored stretch lasts at least one millisecond.
        if (end <= start) {
            error = Fill(Tr("the stretch '%s' in --remove does not end after it starts"), {item});
            return false;
        }
        // Comparing with the last stored stretch is enough, since those before it have already
        // passed the same test. After 1:00-1:30, a stretch from 1:30 is accepted because the test
        // is strict.
        if (!stretches.empty() && start < stretches.back().second) {
            // Picks the message by where the stretch starts. After 1:00-1:30, 0:50-0:55 starts
            // before 1:00 and is out of order, while 1:10-1:40 starts inside and overlaps.
            error = Fill(start < stretches.back().first
                             ? Tr("the stretch '%s' in --remove comes before the one ahead of it: "
                                  "give the stretches in order and apart")
                             : Tr("the stretch '%s' in --remove overlaps the one before: give the "
                                  "stretches in order and apart"),
                         {item});
            return false;
        }
        stretches.emplace_back(start, end);
    }
    return true;
}

// "-35" or "-35.5" (dB below full scale) for --silence-level.
bool ParseDecibels(const std::string& text, double& db)
{
    // An empty text has to be caught here: strtod would consume nothing, and the end test below
    // would still hold.
    if (text.empty() || text.size() > 8)
        return false;
    char* end = nullptr;
    db = std::strtod(text.c_str(), &end);
    // The whole text must have been read, so "-35dB" fails. The range is -120 up to but not
    // including 0; a positive level such as "35" is refused. NaN fails the comparisons too.
    return end == text.c_str() + text.size() && db < 0 && db >= -120;
}

// Must name the same options as ShapeValueOf, which relies on this test having been made.
bool IsShapeOption(const std::string& name)
{
    return name == "--fade-in" || name == "--fade-out" || name == "--gain" || name == "--loudness";
}

// Call it only with a name that IsShapeOption accepts: whatever is not one of the first three is
// taken as loudness.
ShapeValue ShapeValueOf(const std::string& name)
{
    if (name == "--fade-in")
        return ShapeValue::FadeIn;
    if (name == "--fade-out")
        return ShapeValue::FadeOut;
    return name == "--gain" ? ShapeValue::Gain : ShapeValue::Loudness;
}

// The value is parsed into a local first, so a refused one changes nothing in options; the error
// repeats both the option and the text given.
bool ParseShapeOption(const std::string& name, const std::string& value, CliOptions& options,
                      std::string& error)
{
    const ShapeValue which = ShapeValueOf(name);
    double number = 0;
    // ParseShapeValue applies the limits that belong to the kind of value. The default case
    // carries the loudness message, so a new ShapeProblem it can return needs a case of its own
    // here.
    switch (ParseShapeValue(which, value, number)) {
    case ShapeProblem::None:
        break;
    case ShapeProblem::NotANumber:
        error = Fill(Tr("invalid %s '%s': expected a number"), {name, value});
        return false;
    case ShapeProblem::NegativeFade:
        error = Fill(Tr("invalid %s '%s': a fade lasts 0 seconds or more"), {name, value});
        return false;
    case ShapeProblem::GainBeyondField:
        error = Fill(Tr("invalid %s '%s': the global gain field holds -382.5 to 382.5 dB"),
                     {name, value});
        return false;
    default:
        error = Fill(Tr("invalid %s '%s': expected a target in LUFS, -70 to 0"), {name, value});
        return false;
    }
    // Shaping belongs to the exact cut, so asking for it turns exact on, and TakePositionals then
    // reads START and END in milliseconds.
    options.exact = true;
    switch (which) {
    case ShapeValue::FadeIn:
        options.fadeInSeconds = number;
        break;
    case ShapeValue::FadeOut:
        options.fadeOutSeconds = number;
        break;
    case ShapeValue::Gain:
        // The flag is kept apart from the number so that a gain of 0 dB still counts as asked for.
        // The fades need no flag, because 0 seconds means no fade.
        options.hasGain = true;
        options.gainDb = number;
        break;
    case ShapeValue::Loudness:
        options.hasLoudness = true;
        options.loudnessLufs = number;
        break;
    }
    return true;
}

// The options of a split into parts that take a value; false when `name` is
// none of them.
bool IsPartsOption(const std::string& name)
{
    return name == "--split-at" || name == "--parts" || name == "--every" || name == "--cue" ||
           name == "-d" || name == "--dir" || name == "-o" || name == "--output" ||
           name == "--silence-level" || name == "--silence-min";
}

// Handles the names IsPartsOption accepts. Those not matched by an earlier branch reach the end,
// where the name picks the output folder or the name template, so a new option needs its branch
// before that point.
bool ParsePartsOption(const std::string& name, const std::string& value, CliOptions& options,
                      std::string& error)
{
    // Just these four choose how to split. The others, such as -d or --silence-level, only refine
    // a split and leave the mode alone, so that TakePositionals can refuse them when no way to
    // split was given.
    const bool way =
        name == "--split-at" || name == "--parts" || name == "--every" || name == "--cue";
    // Info is kept, so that --info together with a way to split is refused by TakePositionals in
    // either order.
    if (way && options.mode != CliMode::Info)
        options.mode = CliMode::Split;
    if (name == "--split-at") {
        options.partsBy = PartsBy::SplitPoints;
        return ParseTimeList(value, options.splitAtMs, error);
    }
    if (name == "--parts") {
        int32_t count = 0;
        // ParseTimeText also reads M:S, so "1:15" would come out as 75 parts; the search for a
        // colon rules that out. A count below 1 is refused as well.
        if (!ParseTimeText(value, count) || value.find(':') != std::string::npos || count < 1) {
            error = Fill(Tr("invalid --parts '%s': expected a whole number of parts, 1 or more"),
                         {value});
            return false;
        }
        options.partsBy = PartsBy::EqualParts;
        options.partCount = count;
        return true;
    }
    if (name == "--every") {
        options.partsBy = PartsBy::Every;
        // Zero is refused along with unreadable text, since parts of no length would never reach
        // the end of the source.
        if (!ParseTimeTextMs(value, options.everyMs) || options.everyMs <= 0) {
            error = Fill(Tr("invalid --every '%s': expected a length in seconds, M:S or H:M:S "
                            "with up to three decimals"),
                         {value});
            return false;
        }
        return true;
    }
    if (name == "--cue") {
        options.partsBy = PartsBy::Cue;
        options.cueFile = value;
        return true;
    }
    if (name == "--silence-level") {
        if (!ParseDecibels(value, options.silenceOptions.levelDb)) {
            error = Fill(Tr("invalid --silence-level '%s': expected dB below full scale, e.g. -45"),
                         {value});
            return false;
        }
        return true;
    }
    if (name == "--silence-min") {
        if (!ParseTimeTextMs(value, options.silenceOptions.shortestMs) ||
            options.silenceOptions.shortestMs <= 0) {
            error = Fill(Tr("invalid --silence-min '%s': expected a length in seconds, e.g. 1.5"),
                         {value});
            return false;
        }
        return true;
    }
    // Only the folder and template options get this far, in their short and long forms. An empty
    // value is refused because TakePositionals takes an empty field to mean that the option was
    // not given.
    std::string& field = name == "-d" || name == "--dir" ? options.outputDir : options.nameTemplate;
    if (value.empty()) {
        error = Fill(Tr("option %s needs a value"), {name});
        return false;
    }
    field = value;
    return true;
}

// --silence, --silence=music, --silence=speech.
bool ParseSilence(const std::string& value, bool hasValue, CliOptions& options, std::string& error)
{
    if (options.mode != CliMode::Info)
        options.mode = CliMode::Split;
    options.partsBy = PartsBy::Silence;
    options.silence = true;
    // A bare --silence means music. With "--silence=" hasValue is true and the value is empty, so
    // it matches neither name and is refused.
    if (!hasValue || value == "music") {
        options.silenceOptions = SILENCE_MUSIC;
    } else if (value == "speech") {
        options.silenceOptions = SILENCE_SPEECH;
    } else {
        error = Fill(Tr("invalid --silence '%s': expected music or speech"), {value});
        return false;
    }
    return true;
}

// The options without a value.
bool ParseFlag(const std::string& name, bool hasValue, CliOptions& options, std::string& error)
{
    // Worked out in a local and stored only after both checks below, so an unknown flag or one
    // with a value leaves options as it was.
    CliMode mode = options.mode;
    if (name == "--help" || name == "-h") {
        mode = CliMode::Help;
    } else if (name == "--version") {
        mode = CliMode::Version;
    } else if (name == "--info") {
        mode = CliMode::Info;
    } else if (name == "--join") {
        // --join does not displace Info, and --info displaces Join above, so the two together end
        // as Info whichever comes first.
        mode = mode == CliMode::Info ? mode : CliMode::Join;
    } else if (name != "--no-tag" && name != "--exact" && name != "-v" && name != "--verbose" &&
               name != "--dry-run" && name != "--allow-clip" && name != "--frame-seams") {
        error = Fill(Tr("unknown option '%s' (see --help)"), {name});
        return false;
    }
    // Comes after the name check, so "--exact=1" is told that the option takes no value, while a
    // misspelt name is reported as unknown.
    if (hasValue) {
        error = Fill(Tr("option %s takes no value"), {name});
        return false;
    }
    options.mode = mode;
    // Each flag is combined with its earlier value because this runs once per flag: a plain
    // assignment would let a later -v clear an earlier --exact.
    options.noTag = options.noTag || name == "--no-tag";
    options.exact = options.exact || name == "--exact";
    options.verbose = options.verbose || name == "-v" || name == "--verbose";
    options.dryRun = options.dryRun || name == "--dry-run";
    options.allowClip = options.allowClip || name == "--allow-clip";
    options.frameSeams = options.frameSeams || name == "--frame-seams";
    return true;
}

// The start time when `start`, else the end time.
bool ParseTime(const std::string& text, bool start, int32_t& seconds, std::string& error)
{
    if (ParseTimeText(text, seconds)) {
        return true;
    }
    error = Fill(start ? Tr("invalid start time '%s': expected whole seconds, M:S or H:M:S (e.g. "
                            "75, 1:15, 0:01:15)")
                       : Tr("invalid end time '%s': expected whole seconds, M:S or H:M:S (e.g. 75, "
                            "1:15, 0:01:15)"),
                 {text});
    // A dot suggests a decimal time such as 65.25, which only the exact mode reads, so the message
    // gains a hint about --exact.
    if (text.find('.') != std::string::npos) {
        error += Tr("; fractions of a second need --exact");
    }
    return false;
}

// The millisecond counterpart of ParseTime, for --exact. The start argument changes only the
// wording of the error, not what is accepted.
bool ParseTimeMs(const std::string& text, bool start, int64_t& milliseconds, std::string& error)
{
    if (ParseTimeTextMs(text, milliseconds)) {
        return true;
    }
    error = Fill(start ? Tr("invalid start time '%s': expected seconds, M:S or H:M:S with up to "
                            "three decimals (e.g. 65.25, 1:05.25, 0:01:05.250)")
                       : Tr("invalid end time '%s': expected seconds, M:S or H:M:S with up to "
                            "three decimals (e.g. 65.25, 1:05.25, 0:01:05.250)"),
                 {text});
    return false;
}

// The times of an exact cut, to the millisecond.
bool TakeExactTimes(const std::string& startText, const std::string& endText, CliOptions& options,
                    std::string& error)
{
    if (!ParseTimeMs(startText, true, options.startMs, error) ||
        !ParseTimeMs(endText, false, options.endMs, error)) {
        return false;
    }
    // An empty stretch is refused too. The message gives each time as typed and as understood, so
    // that 90 against 1:30 can be seen to be the same moment.
    if (options.endMs <= options.startMs) {
        error = Fill(Tr("end time %s (%s) is not after start time %s (%s)"),
                     {endText, FormatTimeTextMs(options.endMs), startText,
                      FormatTimeTextMs(options.startMs)});
        return false;
    }
    return true;
}

std::string CountText(size_t count)
{
    // The singular is a text of its own, so a translation need not build it from the plural.
    return count == 1 ? Tr("1 argument") : Fill(Tr("%s arguments"), {std::to_string(count)});
}

// What the shaping options ask for, against the stretch asked for.
bool CheckShaping(const CliOptions& options, std::string& error)
{
    // A throwaway job, filled through PutShaping and judged by CheckJobShaping, so the rules for
    // shaping stay with the job and are only put into words here. startMs and endMs must already
    // be set, as fades are measured against them.
    CutJob asked;
    asked.startMs = options.startMs;
    asked.endMs = options.endMs;
    PutShaping(options, asked);
    const ShapeProblem problem = CheckJobShaping(asked);
    if (problem == ShapeProblem::GainAndLoudness)
        error = Tr("--gain and --loudness both set the volume; give one");
    else if (problem == ShapeProblem::ClipWithoutVolume)
        error = Tr("--allow-clip needs --gain or --loudness");
    else if (problem != ShapeProblem::None) {
        // What is left is worded as a fade longer than the cut, with this flag choosing which of
        // the two fades to name.
        const bool in = problem == ShapeProblem::FadeInLongerThanCut;
        // to_string writes six decimals, and the first six characters keep the number short: 12.5
        // becomes "12.500000" and is shown as "12.500".
        error =
            Fill(Tr("%s of %s s is longer than the cut (%s)"),
                 {in ? "--fade-in" : "--fade-out",
                  std::to_string(in ? options.fadeInSeconds : options.fadeOutSeconds).substr(0, 6),
                  FormatTimeTextMs(options.endMs - options.startMs)});
    }
    return problem == ShapeProblem::None;
}

// A fade of 0 seconds does not count as shaping, but a gain of 0 dB does, since hasGain records
// that the option was given.
bool Shaped(const CliOptions& options)
{
    return options.fadeInSeconds > 0 || options.fadeOutSeconds > 0 || options.hasGain ||
           options.hasLoudness || options.allowClip;
}

// --join SOURCE1 SOURCE2 [...] TARGET and --remove LIST SOURCE TARGET.
bool TakeJoinPositionals(const std::vector<std::string>& positionals,
                         const std::string& firstTagOption, CliOptions& options, std::string& error)
{
    // Called for Join and Remove only; with any other mode the messages would name --remove.
    const char* name = options.mode == CliMode::Join ? "--join" : "--remove";
    if (Shaped(options)) {
        error = std::string(name) + " takes no fades, gain or loudness";
        return false;
    }
    if (options.dryRun || !options.outputDir.empty() || !options.nameTemplate.empty()) {
        error = std::string(name) + " takes no options of a split into parts";
        return false;
    }
    if (options.noTag && !firstTagOption.empty()) {
        error = "--no-tag cannot be combined with " + firstTagOption;
        return false;
    }
    // Two sources and a target are the least a join can have. For --remove the list was consumed
    // as the option's value, so just SOURCE and TARGET remain to be counted.
    if (options.mode == CliMode::Join && positionals.size() < 3) {
        error = "--join expects SOURCE1 SOURCE2 [SOURCE3 ...] TARGET, got " +
                CountText(positionals.size()) + " (see --help)";
        return false;
    }
    if (options.mode == CliMode::Remove && positionals.size() != 2) {
        error = "--remove expects LIST SOURCE TARGET, got " + CountText(positionals.size()) +
                " after the list (see --help)";
        return false;
    }
    // The count checks above guarantee at least two entries, so end() - 1 is valid. For a join of
    // a, b and c, the sources are a and b, source is a and target is c; for --remove the list
    // holds the one source.
    options.joinSources.assign(positionals.begin(), positionals.end() - 1);
    options.source = positionals.front();
    options.target = positionals.back();
    // Set here so that neither mode needs --exact to be given as well.
    options.exact = true;
    return true;
}

// Checks the positional arguments against the mode and stores them.
bool TakePositionals(const std::vector<std::string>& positionals, const std::string& firstTagOption,
                     CliOptions& options, std::string& error)
{
    // Comes first because the option parsers leave Info in place: options of other modes arrive
    // here with the mode unchanged and are refused by what they stored.
    if (options.mode == CliMode::Info) {
        if (!firstTagOption.empty() || options.noTag) {
            error = Tr("--info takes no tag options");
            return false;
        }
        if (options.exact || options.verbose) {
            error = Fill(Tr("--info takes no %s"), {options.exact ? "--exact" : "--verbose"});
            return false;
        }
        // --split-at sets partsBy to SplitPoints, the very value this test lets through, so its
        // list is looked at separately. ListItems returns at least one item, so a parsed
        // --split-at never leaves that list empty.
        if (options.dryRun || !options.outputDir.empty() || !options.nameTemplate.empty() ||
            options.partsBy != PartsBy::SplitPoints || !options.splitAtMs.empty() ||
            options.silence) {
            error = Tr("--info takes no options of a split into parts");
            return false;
        }
        // A parsed --remove holds at least one stretch, so a list that is not empty shows that the
        // option was given.
        if (!options.removeMs.empty() || options.frameSeams) {
            error = "--info takes no options of a join";
            return false;
        }
        if (positionals.size() != 1) {
            error = Fill(Tr("--info expects exactly one SOURCE, got %s (see --help)"),
                         {CountText(positionals.size())});
            return false;
        }
        options.source = positionals[0];
        return true;
    }
    if (options.mode == CliMode::Join || options.mode == CliMode::Remove)
        return TakeJoinPositionals(positionals, firstTagOption, options, error);
    // Join and Remove have returned by now, so the flag has no seams to act on in the modes that
    // are left.
    if (options.frameSeams) {
        error = "--frame-seams needs --join or --remove";
        return false;
    }

    const bool partsOptions =
        options.dryRun || !options.outputDir.empty() || !options.nameTemplate.empty();
    // A split takes its target names from the folder and the template, so the one positional
    // argument is the source, and a second path is an error.
    if (options.mode == CliMode::Split) {
        if (options.noTag && !firstTagOption.empty()) {
            error = Fill(Tr("--no-tag cannot be combined with %s"), {firstTagOption});
            return false;
        }
        if (positionals.size() != 1) {
            error = Fill(Tr("a split into parts expects exactly one SOURCE, got %s (see --help)"),
                         {CountText(positionals.size())});
            return false;
        }
        options.source = positionals[0];
        // Parts are cut exactly, so the flag is set whether or not --exact was given.
        options.exact = true;
        return true;
    }
    // Only a single cut gets past the branches above, and it has no use for these options. The
    // message names the first one found: --dry-run, then the folder, then the template.
    if (partsOptions) {
        error =
            Fill(Tr("%s needs a way to split: --split-at, --parts, --every, --cue or --silence"),
                 {options.dryRun               ? "--dry-run"
                  : !options.outputDir.empty() ? "-d"
                                               : "-o"});
        return false;
    }
    if (options.verbose && !options.exact) {
        error = Tr("--verbose needs --exact");
        return false;
    }
    if (options.noTag && !firstTagOption.empty()) {
        error = Fill(Tr("--no-tag cannot be combined with %s"), {firstTagOption});
        return false;
    }
    // Checked before the indexing below, which relies on exactly four entries.
    if (positionals.size() != 4) {
        error = Fill(Tr("expected SOURCE TARGET START END, got %s (see --help)"),
                     {CountText(positionals.size())});
        return false;
    }
    options.source = positionals[0];
    options.target = positionals[1];
    if (options.exact) {
        // The times must come first, because CheckShaping compares the fades with the length from
        // startMs to endMs.
        if (!TakeExactTimes(positionals[2], positionals[3], options, error))
            return false;
        return CheckShaping(options, error);
    }
    // Without --exact the times are whole seconds, kept in startSeconds and endSeconds; startMs
    // and endMs are not set on this path.
    if (!ParseTime(positionals[2], true, options.startSeconds, error) ||
        !ParseTime(positionals[3], false, options.endSeconds, error)) {
        return false;
    }
    if (options.endSeconds <= options.startSeconds) {
        error = Fill(Tr("end time %s (%s) is not after start time %s (%s)"),
                     {positionals[3], FormatTimeText(options.endSeconds), positionals[2],
                      FormatTimeText(options.startSeconds)});
        return false;
    }
    return true;
}

}  // namespace

// Stands outside the unnamed namespaces so that other sources can call it too. Each flag and
// number pair becomes an optional, which keeps a gain of 0 dB apart from no gain at all.
void PutShaping(const CliOptions& options, CutJob& job)
{
    job.fadeInSeconds = options.fadeInSeconds;
    job.fadeOutSeconds = options.fadeOutSeconds;
    job.gainDb = options.hasGain ? std::optional<double>(options.gainDb) : std::nullopt;
    job.loudnessLufs =
        options.hasLoudness ? std::optional<double>(options.loudnessLufs) : std::nullopt;
    job.allowClip = options.allowClip;
}

namespace {

// The value of the option args[i], after its "=" or as the next argument
// (`i` then moves on to it).
bool TakeValue(const std::vector<std::string>& args, size_t& i, size_t equals, std::string& value,
               std::string& error)
{
    const std::string& arg = args[i];
    // With "=" the value may be empty and still counts as given; the parser that receives it
    // decides whether that will do.
    if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
        return true;
    }
    if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, which is what lets "--gain -3" work.
        // Moving i on here keeps the caller's loop from reading the value again as an argument of
        // its own.
        value = args[++i];
        return true;
    }
    error = Fill(Tr("option %s needs a value"), {arg});
    return false;
}

}  // namespace

// Returns true with options filled, or false with one message in error. A request for help or the
// version returns true at once, with source and target not set, so a caller has to look at the
// mode first.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error)
{
    // Starts from the defaults, so nothing from an earlier call with the same object is left
    // behind.
    options = CliOptions();
    std::vector<std::string> positionals;
    // Remembered for the messages of TakePositionals; empty means that no tag option was given,
    // which the text fields alone could not tell, since "--title=" stores an empty text.
    std::string firstTagOption;
    bool optionsEnded = false;
    std::map<std::string, int> ways;  // the ways to split given, and how often

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a file name by custom, and "-5" a (refused) time, not
        // an option: the time check then says what is wrong with it.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9')) {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            // Set for the rest of the walk, so that every later argument is positional, even one
            // like "-song.mp3" or a second "--".
            optionsEnded = true;
            continue;
        }

        // Only the first "=" divides, so "--title=a=b" has the value "a=b". Without one, equals is
        // npos and substr returns the whole argument as the name.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Handled apart from TakeValue, which would take the next argument as the value when there
        // is no "=".
        if (name == "--silence") {
            if (!ParseSilence(equals == std::string::npos ? "" : arg.substr(equals + 1),
                              equals != std::string::npos, options, error))
                return false;
            ++ways[name];
            continue;
        }
        if (IsShapeOption(name)) {
            std::string value;
            if (!TakeValue(args, i, equals, value, error) ||
                !ParseShapeOption(name, value, options, error))
                return false;
            continue;
        }
        if (name == "--remove") {
            std::string value;
            if (!TakeValue(args, i, equals, value, error) ||
                !ParseStretchList(value, options.removeMs, error))
                return false;
            // The mode changes only once the list has been read, and Info stays as it is, for
            // TakePositionals to refuse.
            if (options.mode != CliMode::Info)
                options.mode = CliMode::Remove;
            ++ways[name];
            continue;
        }
        if (IsPartsOption(name)) {
            std::string value;
            if (!TakeValue(args, i, equals, value, error) ||
                !ParsePartsOption(name, value, options, error))
                return false;
            // Counts the ways to split but not their refinements, so "--parts 4 -d out" is one way
            // and not two.
            if (name == "--split-at" || name == "--parts" || name == "--every" || name == "--cue")
                ++ways[name];
            continue;
        }
        const TextOption* option = FindTextOption(name);
        if (option == nullptr) {
            // The last kind to be tried, which is why ParseFlag is the one to report an unknown
            // option.
            if (!ParseFlag(name, equals != std::string::npos, options, error)) {
                return false;
            }
            if (name == "--join")
                ++ways[name];
            // Stops the walk, so what follows --help is not looked at, nor are the positional
            // arguments. An error in an argument before it has already been returned.
            if (options.mode == CliMode::Help || options.mode == CliMode::Version) {
                return true;
            }
            continue;
        }
        if (equals != std::string::npos) {
            options.*(option->field) = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            options.*(option->field) = args[++i];
        } else {
            error = Fill(Tr("option %s needs a value"), {name});
            return false;
        }
        if (firstTagOption.empty()) {
            firstTagOption = name;
        }
    }
    // The map is keyed by name, so giving the same way twice is allowed and the later value holds,
    // while two different ways are refused. Its keys are sorted, so "--parts 3 --every 60" is
    // reported as --every and --parts.
    if (ways.size() > 1) {
        // One --join or --remove among them is enough to choose this wording, even when the other
        // is a way to split.
        const bool joins = ways.count("--join") || ways.count("--remove");
        error = Fill(joins ? Tr("%s and %s ask for two different files; give one")
                           : Tr("%s and %s are two ways to split; give one"),
                     {ways.begin()->first, std::next(ways.begin())->first});
        return false;
    }
    return TakePositionals(positionals, firstTagOption, options, error);
}

// One long literal made of adjacent pieces, so each line needs its own line break. The pause
// levels are written out here, apart from SILENCE_MUSIC and SILENCE_SPEECH used in ParseSilence;
// change them together, and add new options here as well as to the parsers.
const char* CliUsageText()
{
    return Tr(
        "Usage: corvane-cut [OPTIONS] SOURCE TARGET START END\n"
        "       corvane-cut --exact [OPTIONS] SOURCE TARGET START END\n"
        "       corvane-cut --split-at T1,T2,... | --parts N | --every LENGTH |\n"
        "                   --cue FILE | --silence[=music|speech] [OPTIONS] SOURCE\n"
        "       corvane-cut --join [OPTIONS] SOURCE1 SOURCE2 [SOURCE3 ...] TARGET\n"
        "       corvane-cut --remove START-END[,START-END...] [OPTIONS] SOURCE TARGET\n"
        "       corvane-cut --info SOURCE\n"
        "\n"
        "Copies the stretch of the MP3 file SOURCE from START to END, byte for byte,\n"
        "into TARGET and closes it with a 128-byte ID3v1 tag. Times count from the\n"
        "first MPEG frame, at 38.28125 frames per second whatever the sample rate.\n"
        "START and END are whole seconds (75) or M:S (1:15) or H:M:S (0:01:15);\n"
        "minutes and seconds after the first part are below 60. END must be after START.\n"
        "TARGET is written atomically; a failed cut leaves it as it was.\n"
        "\n"
        "With --exact, times count in the audio's real time (each frame's samples at\n"
        "its sample rate, from the first sample a gapless player plays), START and END\n"
        "may carry up to three decimals (65.25, 1:05.25, 0:01:05.250), and the cut is\n"
        "sample-exact and click-free for Layer III (whole frames for Layers I and II).\n"
        "An END beyond the audio's end is moved to that end.\n"
        "\n"
        "Options:\n"
        "  --title TEXT     title of the new tag\n"
        "  --artist TEXT    artist of the new tag\n"
        "  --album TEXT     album of the new tag\n"
        "  --comment TEXT   comment of the new tag\n"
        "                   (UTF-8, stored as GBK, each cut to the whole characters\n"
        "                   that fit 30 bytes; fields not given stay empty; year\n"
        "                   empty, genre 0; with --exact also an ID3v2 tag first,\n"
        "                   and the source's year and genre)\n"
        "  --no-tag         write no tag at all\n"
        "  --exact          cut by real time, to the sample (see above)\n"
        "  -v, --verbose    after a cut, print the times cut and the frames written,\n"
        "                   then decode the cut and check it against the source\n"
        "  --fade-in SECONDS, --fade-out SECONDS\n"
        "                   fade the cut in and out, linear in amplitude, to the\n"
        "                   granule (Layer III; each of these implies --exact)\n"
        "  --gain DB        change the volume, to the nearest 1.5 dB step\n"
        "  --loudness LUFS  bring the cut to this EBU R128 loudness (e.g. -16)\n"
        "  --allow-clip     let --gain or --loudness push the peak past full scale\n"
        "                   (else the gain is lowered until it does not)\n"
        "                   The sound is shaped by each granule's global gain: no\n"
        "                   re-encoding, the audio data untouched.\n"
        "  --info           show what the cutter sees in SOURCE and exit\n"
        "\n"
        "Many parts from SOURCE, cut exactly, each seam sample-exact (the parts'\n"
        "decodes laid end to end are the source's), tagged with the texts given, the\n"
        "source's tags and the track number n/N:\n"
        "  --split-at LIST  split at these times (as --exact takes them, comma-separated)\n"
        "  --parts N        N parts of equal length, to the sample\n"
        "  --every LENGTH   parts of LENGTH each; the last may be shorter\n"
        "  --cue FILE       one part per TRACK of a cue sheet (INDEX 01), with its\n"
        "                   TITLE and PERFORMER (UTF-8, or GBK)\n"
        "  --silence[=music|speech]\n"
        "                   split in the middle of each pause (music: below -50 dB\n"
        "                   for 2 s; speech: below -35 dB for 0.7 s)\n"
        "  --silence-level DB, --silence-min SECONDS\n"
        "                   what counts as a pause\n"
        "  -d, --dir DIR    write the parts into DIR (default: beside SOURCE)\n"
        "  -o, --output TEMPLATE\n"
        "                   the parts' names: {n} number, {title}, {artist}, {album},\n"
        "                   {source} (default {source}-{n}; .mp3 added)\n"
        "  --dry-run        print the plan (number, start, end, length, target), write nothing\n"
        "\n"
        "Joining files and taking stretches out, into one file (Layer III; the\n"
        "sources of one sample rate, channel count and MPEG version), tagged as an\n"
        "exact cut of the first source; every frame is copied but the few around each\n"
        "seam, which are encoded anew (libmp3lame) so that the seam is click-free:\n"
        "  --join           the sources one after the other, gapless\n"
        "  --remove LIST    SOURCE without the stretches START-END in LIST (in order,\n"
        "                   apart; times as --exact takes them)\n"
        "  --frame-seams    encode nothing: every seam on the nearest frame boundary\n"
        "                   (-v says how many samples each gained or lost)\n"
        "                   A piece whose frames are copied keeps its frame grid, so\n"
        "                   a seam may move its later side by up to half a frame;\n"
        "                   -v says by how much. -v also prints each seam and checks\n"
        "                   the file written against the samples kept.\n"
        "  -h, --help       show this help and exit\n"
        "  --version        show the version and exit\n"
        "  --               end of options (for file names that begin with '-')\n"
        "\n"
        "Exit status: 0 success, 1 the cut (or --info) failed, 2 usage error.\n"
        "\n"
        "Example:\n"
        "  corvane-cut --title '铃声' song.mp3 ring.mp3 1:05 1:35\n"
        "  corvane-cut --exact -v song.mp3 ring.mp3 1:05.250 1:35.5\n"
        "  corvane-cut --cue album.cue -o '{n} {title}' album.mp3\n"
        "  corvane-cut --remove 10:00-12:30,41:15-43:00 radio.mp3 show.mp3\n"
        "  corvane-cut --join part1.mp3 part2.mp3 whole.mp3\n");
}

}  // namespace corvane
