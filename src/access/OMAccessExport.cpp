// Exports of the object base: the access layer picks the handler for the
// mode, describes the export and runs it once.
#include <vector>

#include "access/OMAccess.h"
#include "access/export/FLExportHandler.h"
#include "access/export/FLtoXMLExportHandler.h"
#include "runtime/FLSysString.h"
#include "runtime/ManagedRef.h"

namespace tarno {

// With the object text empty as well, runExport leaves details.object as ExportDetails constructs
// it.
void OMAccess::exportOM(OutputMode mode) { exportOM(mode, "", "", "", ""); }

void OMAccess::exportOM(OutputMode mode, const std::string& fileName, const std::string& rootName,
                        const std::string& idText, const std::string& object) {
  ManagedRef<ExportHandler> handler;
  // Facts and signatures share one handler class, which can tell them apart only by the mode that
  // runExport puts into the details.
  if (mode == FLogicOutput || mode == SignatureOutput)
    handler = ManagedRef<ExportHandler>::adopt(new FLExportHandler(this));
  else if (mode == XMLOutput)
    handler = ManagedRef<ExportHandler>::adopt(new FLtoXMLExportHandler(this));
  else
    return;
  runExport(*handler, mode, fileName, rootName, idText, object);
}

void OMAccess::runExport(ExportHandler& handler, OutputMode mode, const std::string& fileName,
                         const std::string& rootName, const std::string& idText, const std::string& object) {
  ExportDetails details;
  details.mode = mode;
  details.fileName = fileName;
  details.rootName = rootName;
  details.idText = idText;
  // Only a non-empty text is mapped to an object, as a function symbol; the handler gets the
  // resulting name, not the text.
  if (!object.empty()) details.object = mapStrToObj(object, InternalName::FunctionSym);
  handler.exportOM(details);
}

// Returns this once the arguments fit a form and exportOM has been called; since exportOM returns
// void, the result says nothing about the output itself. Arguments that fit no form give nullptr
// after an error report.
OMAccess* OMAccess::exportCommand(ArgList* arguments) {
  std::vector<std::string> words;
  if (arguments)
    for (auto it = arguments->first(); it; it = arguments->succ(it)) {
      FLSysObject* argument = arguments->inf(it);
      // The type test must come before the cast below. The size is tested before the push, so a
      // fourth word is still accepted and a fifth argument ends the command before anything is
      // exported.
      if (!argument || !argument->isA("FLSysString") || words.size() == 4) {
        invalidMethodArgErr("export");
        return nullptr;
      }
      words.push_back(static_cast<FLSysString*>(argument)->giveString());
    }
  const std::string mode = words.empty() ? "" : words[0];
  // The word count picks the form, then the mode must suit it: "xml" with just a file name enters
  // case 2, matches nothing and breaks to the error at the end.
  switch (words.size()) {
    case 1:
      if (mode == "flogic" || mode == "xml" || mode == "sig") {
        exportOM(mode == "flogic" ? FLogicOutput : mode == "xml" ? XMLOutput : SignatureOutput);
        return this;
      }
      break;
    case 2:
      // An XML export into a file names its root element as well.
      if (mode == "flogic" || mode == "sig") {
        exportOM(mode == "flogic" ? FLogicOutput : SignatureOutput, words[1], "", "", "");
        return this;
      }
      break;
    case 3:
      if (mode == "xml") {
        exportOM(XMLOutput, words[1], words[2], "", "");
        return this;
      }
      break;
    case 4:
      if (mode == "xml") {
        exportOM(ElementOutput, words[1], words[2], "", words[3]);
        return this;
      }
      break;
    default:
      break;
  }
  // Reached by a mode that does not suit its word count, and by a call without arguments.
  invalidMethodArgErr("export");
  return nullptr;
}

}  // namespace tarno
