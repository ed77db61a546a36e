#pragma once
// What the imports (Dark Forces LEV and O files, ASC meshes, 3DO models) share: opening and closing
// their files, the numbers the level can take from them, the reports of a line that does not
// scan and of the error that ended a reading, and the step that puts what they built in the
// open level's place.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mox {

class TJKLevel;
class TLECTextFile;
class TTextFile;

// The file at path (a disk or container path) as lines without their '#' comments; none, after
// the Error of what went wrong, when it cannot be opened.
std::unique_ptr<TLECTextFile> OpenImportFile(const std::string& path);
// Closes the file, reporting a failure to close as an Error.
void CloseImportFile(TTextFile& f, const std::string& path);

// Whether a number an import reads is one the level can hold: finite and not beyond 1e9, far from
// where the products of the geometry's tests overflow, both as read and as the level coordinate
// it becomes after the import's scale (file units per level unit), which a tiny scale makes
// huge.
bool IsImportableNumber(double value, double scale = 1.0);
// Whether the level file (JKL) tells the two coordinates of one axis apart: its writer takes
// vertices whose coordinates differ by at most 1e-4 on every axis for one. A height or width
// that the file cannot hold is taken as none by the imports.
bool FileTellsApart(double a, double b);

// Raises EConvertError "<field> is not a number the level can hold" for a number that is not
// importable, so that the reading stops at its line as for a number that does not convert.
void CheckImportNumber(double value, double scale, std::string_view field);

// Whether the line ends before the last field of the scanner's format (SScanF's), which the
// scanner then leaves as it was: the line of a file cut inside it, or a line missing its end.
bool EndsBeforeFields(std::string_view line, std::string_view format);

// The Error "Conversion error at line %d in file %s" for the line just read; reading goes on.
void ReportConversionError(const TTextFile& f);
// The text of an error that ended the reading of the file at path: an input/output error's
// message followed by the path (unless the message names it already), any other error's message.
std::string ImportErrorText(const std::exception& e, const std::string& path);
// The Error "File %s: Error at line %d: %s" of what ended the reading at line lineNo.
void ReportLineError(const std::string& path, int lineNo, std::string_view message);
// The Error for what ended the reading at line lineNo: for a conversion error the one above, for
// any other the text above.
void ReportReadError(const std::exception& e, const std::string& path, int lineNo);

// What an import built in a level of its own takes the open level's place (TJKLevel::TakeContents)
// once the level's files are known to hold every sector of it (UnwritableSectors): true. Else
// the open level stays as it is, with the Error "Can't import <path>: <the first sector's
// fault>. <source>. Sectors 5 and 9 cannot be saved either. No level file could hold the level
// it would make, so the open level stays as it is", and false. `source` tells what part of the
// file the sector at a position of `built` was made from ("the mesh at line 14"), or nothing.
bool TakeImportedLevel(TJKLevel& level, TJKLevel& built, const std::string& path,
                       const std::function<std::string(int)>& source);

} // namespace mox
