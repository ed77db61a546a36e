#pragma once
// The Dark Forces import's pieces that its LEV and O readers share: the value helpers, which
// report a bad value and go on with 0, the count of a section, whose failure stops the file's
// reading, and the objects of the O file.

#include <cstdint>
#include <string>
#include <string_view>

namespace mox {

class TDFImportContext;
class TJKLevel;
class TTextFile;

// The word as an integer; else the Error "Invalid integer at line %d in file %s: %s" and 0.
int32_t DFInt(const TTextFile& f, std::string_view word);
// The word as an unsigned value; else the Error "Invalid dword at line %d in file %s: %s" and 0.
uint32_t DFDword(const TTextFile& f, std::string_view word);
// The count of a section; a word that is no integer raises EConvertError.
int32_t DFCount(std::string_view word);

// Reads the objects of the O file at path into things of the level and names the sectors'
// layers. A file that cannot be opened is reported and leaves the layers as they are.
void ImportDFObjects(TJKLevel& level, const std::string& path, const TDFImportContext& context);

} // namespace mox
