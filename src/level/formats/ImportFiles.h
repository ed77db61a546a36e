#pragma once
// What the imports (Dark Forces LEV and O files, ASC meshes) share: opening and closing their
// files, and the reports of a line that does not scan and of the error that ended a reading.

#include <exception>
#include <memory>
#include <string>

namespace mox {

class TLECTextFile;
class TTextFile;

// The file at path (a disk or container path) as lines without their '#' comments; none, after
// the Error of what went wrong, when it cannot be opened.
std::unique_ptr<TLECTextFile> OpenImportFile(const std::string& path);
// Closes the file, reporting a failure to close as an Error.
void CloseImportFile(TTextFile& f, const std::string& path);

// The Error "Conversion error at line %d in file %s" for the line just read; reading goes on.
void ReportConversionError(const TTextFile& f);
// The text of an error that ended the reading of the file at path: an input/output error's
// message followed by the path (unless the message names it already), any other error's message.
std::string ImportErrorText(const std::exception& e, const std::string& path);
// The Error for what ended the reading at line lineNo: for a conversion error "File %s: Error at
// line %d: %s", for any other the text above.
void ReportReadError(const std::exception& e, const std::string& path, int lineNo);

} // namespace mox
