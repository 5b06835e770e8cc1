// The program-wide part colour list: its file (".ColorList"), the built-in and default lists,
// the list's editing operations, and the colouring of a result's part types from it.
#pragma once

#include "engine/Records.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

class TSettingsIniFile;

class TRectPacking;
struct TSheet;

// Positions 0 to 2 are the looks of free space, an uncoloured part and the selected part; the
// colours handed out to part types follow.
using TPartsColorList = std::vector<TPartsBrushStyle>;
inline constexpr int kFixedColorCount = 3;

inline constexpr std::string_view ColorListMagic = "TavelmorinColorList2";
inline constexpr std::string_view OlderColorListMagic = "TavelmorinColorList";
inline constexpr std::size_t ColorListHeaderSize = 24;
inline constexpr std::size_t ColorListRecordSize = 17;
inline constexpr const char* DefaultColorListFileName = "Default.ColorList";

enum class TColorListProblem {
    None,
    NotAColorList, // no magic, or a file too short to hold one
    OlderFormat,   // the magic of the older format
    TooFewRecords, // a count below 3
    Truncated,     // fewer records than the count
};

struct TColorListRead {
    TPartsColorList List; // empty unless Problem is None
    TColorListProblem Problem = TColorListProblem::None;
};

// The file's bytes: magic, Int32 count, 17-byte records (little-endian colours, style byte).
std::string SaveColorList(const TPartsColorList& list);
// Reads a whole file. The count is never trusted to size anything before the records are there.
TColorListRead ReadColorList(std::string_view bytes);
// The message for a problem; empty for None.
QString ColorListProblemText(TColorListProblem problem);

// The built-in list, its three fixed looks in system colours.
TPartsColorList BuiltInColorList();

// A system colour (0xFF000000 + index) as the plain platform shows it; other colours unchanged.
TColor PlainSystemColor(TColor color);
// A system colour as the running program's style shows it (its palette when a GUI is up, else
// the plain colours); other colours unchanged.
TColor StyleSystemColor(TColor color);

using TColorListReport = std::function<void(const QString& message)>;

// The list of the colour list dialog, the program-wide list.
class TPartsColorListModel {
public:
    TPartsColorListModel() = default;

    const TPartsColorList& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    void Assign(TPartsColorList items) { FItems = std::move(items); }
    void Clear() { FItems.clear(); }

    // Loading a file as the list always has: a file without the magic is reported and the list
    // stays; the older format gives the default list; too few records are reported and give
    // the default list; a truncated file gives the default list.
    void LoadToStream(std::string_view bytes, const TColorListReport& report);
    // Opening a file chosen by the user: any problem is reported and the list stays as it was.
    bool OpenFile(std::string_view bytes, const TColorListReport& report);
    // The default list: the named file when it exists, else the first of the fallback files
    // that exists, else (or when the file cannot be used) the built-in list. The three fixed
    // looks take the style's colours.
    void SetDefaultColor(const QString& defaultFile, const QStringList& fallbackFiles,
                         const TColorListReport& report);
    // The same from the default source below.
    void SetDefaultColor(const TColorListReport& report) {
        SetDefaultColor(DefaultFile, FallbackFiles, report);
    }
    // Where the default list comes from: the file named in the dialog's default-list box and
    // the files tried when it does not exist.
    void SetDefaultSource(const QString& file, const QStringList& fallbacks);
    const QString& DefaultSourceFile() const { return DefaultFile; }

    // Editing.
    void Add(const TPartsBrushStyle& style) { FItems.push_back(style); }
    bool Modify(int index, const TPartsBrushStyle& style);
    // Deletes the given positions except the fixed three.
    void Delete(std::vector<int> positions);
    // Exchanges the item with its neighbour; returns the item's new index.
    int MoveUp(int index);
    int MoveDown(int index);

private:
    TPartsColorList FItems;
    QString DefaultFile;
    QStringList FallbackFiles;
};

// "Default.ColorList" beside the program and in its data folder.
QStringList DefaultColorListFallbackFiles();

// The default-list file the store names ("Option" "DefaultColorList"), when it still exists.
QString StoredDefaultColorList(TSettingsIniFile* store);
// The program's list as it starts: the default list of the stored default-list file.
void StartColorList(TPartsColorListModel& list, TSettingsIniFile* store, const TColorListReport& report);

// The options dialog's colouring modes.
enum TPartsColorMode { pcmNone, pcmSimilarShapes, pcmLargerFirst, pcmSmallerFirst };

// Gives a result its looks from the list (at least the three fixed looks): free space,
// uncoloured and selected part, and one look per part type by the mode. With circulate the
// colours start again from the first when they run out.
void SetPartsStyle(TRectPacking& result, const TPartsColorList& list, int mode, bool circulate);

} // namespace tvm
