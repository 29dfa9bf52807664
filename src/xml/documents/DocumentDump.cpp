/*
 * Turns a command line into one stored document and its printed facts. docDump reads the options,
 * checks that the file can be read, builds an object base with the access layer that fits the
 * parse mode, and has that layer's handler parse and store the document. Tag file, prefix and DTD
 * are set up before the parse because they steer what is stored. The dump comes last, followed by
 * comment lines for what the F-Logic form omits.
 */
#include "xml/documents/DocumentDump.h"

#include <unistd.h>

#include <climits>

#include "access/DumpFormatters.h"
#include "objectbase/Frame.h"
#include "objectbase/Iterator.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "xml/sgml/NsgmlHandler.h"
#include "xml/web/WebOMAccess.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

namespace {

const char* const Usage =
    "usage: doc_dump [--mode N] [--refs] [--named] [--ordering] [--parent] [--prefix F] [--dtd FILE] "
    "[--tags FILE] FILE\n";

struct Options {
  ParseModeSpec spec;
  std::string prefix, dtd, tags, file;
};

// The options without a value: the parse mode flag each one sets.
const struct {
  const char* name;
  int ParseModeSpec::*flag;
} FlagOptions[] = {
    {"--refs", &ParseModeSpec::references},
    {"--named", &ParseModeSpec::named},
    {"--ordering", &ParseModeSpec::ordering},
    {"--parent", &ParseModeSpec::parentLink},
};

// The options with a value (besides --mode): where the value goes.
const struct {
  const char* name;
  std::string Options::*value;
} ValueOptions[] = {
    {"--prefix", &Options::prefix},
    {"--dtd", &Options::dtd},
    {"--tags", &Options::tags},
};

// Answers "" or what is wrong with the command line.
std::string readOptions(const std::vector<std::string>& args, Options& options) {
  // Mode 6 holds unless --mode replaces it further on.
  options.spec.mode = 6;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool known = false;
    for (const auto& option : FlagOptions) {
      if (arg == option.name) {
        options.spec.*option.flag = 1;
        known = true;
      }
    }
    if (known) continue;
    // Points at the place the next argument goes to: the local `mode`, whose text still has to be
    // checked, or a member of `options`.
    std::string* value = nullptr;
    std::string mode;
    if (arg == "--mode") value = &mode;
    for (const auto& option : ValueOptions)
      if (arg == option.name) value = &(options.*option.value);
    if (value) {
      // An empty value counts as missing, so an empty prefix is refused rather than read as no
      // prefix.
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a value";
      *value = args[++i];
      if (value != &mode) continue;
      // One character from 3 to 6 passes: "5" gives 5, while "10" fails on its length and "2" on
      // its range.
      if (mode.size() != 1 || mode[0] < '3' || mode[0] > '6') return "--mode takes 3, 4, 5 or 6";
      options.spec.mode = mode[0] - '0';
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is only one character long, so it does not get here and is taken as the file
      // name.
      return "unknown option " + arg;
    } else if (options.file.empty()) {
      options.file = arg;
    } else {
      return "one document only";
    }
  }
  return options.file.empty() ? "no document given" : "";
}

// Puts the working directory in front of a relative path: "a.xml" in /tmp gives "/tmp/a.xml".
// Parts such as ".." are not resolved, and the path comes back unchanged when getcwd fails.
std::string absolute(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return file;
  return std::string(cwd) + "/" + file;
}

// What the F-Logic dump leaves out, as comments after it: the document
// parent links and the values the annotated literals stand for.
void printLinksAndLiterals(OMAccess& access) {
  OM& om = *access.giveOM();
  auto text = [&](const InternalName& x) {
    std::string out;
    access.makeString(x, out, 1, 0);
    return out;
  };
  // One walk meets links and literals mixed, so the lines are gathered first and printed as two
  // blocks, each with its heading only if it has lines.
  std::vector<std::string> parents, literals;
  auto objects = ManagedRef<Iterator>::adopt(om.iterateOverAllObjects(nullptr));
  Iterator* members = nullptr;
  for (int more = objects->first(); more; more = objects->next()) {
    const InternalName x = objects->atColumn(1);
    if (x.isAnnotatedLiteral())
      literals.push_back("% " + text(x) + " stands for " + text(access.resolveAnnotatedLiteral(x)));
    ObjectFrame* frame = om.getObjectFrame(x);
    SetFrame* links = frame ? om.getSetFrame(frame->getParentInfo()) : nullptr;
    if (!links) continue;
    // The same iterator is handed back for each further object and released once, after the loop.
    members = links->getIterator(members);
    for (int link = members->first(); link; link = members->next())
      parents.push_back("% " + text(x) + " below " + text(members->atColumn(1)));
  }
  MemoryManager::release(members);
  if (!parents.empty()) debugChannel << "% Parent links:\n";
  for (const std::string& line : parents) debugChannel << line << "\n";
  if (!literals.empty()) debugChannel << "% Annotated literals:\n";
  for (const std::string& line : literals) debugChannel << line << "\n";
}

}  // namespace

int docDump(const std::vector<std::string>& args, const std::string& scratchDir) {
  Options options;
  const std::string problem = readOptions(args, options);
  if (!problem.empty()) {
    errorChannel << "doc_dump: " << problem << "\n" << Usage;
    return 2;
  }
  // Tested before anything is created, so an unreadable file gives status 2 and no dump.
  if (::access(options.file.c_str(), R_OK) != 0) {
    errorChannel << "doc_dump: cannot read " << options.file << "\n";
    return 2;
  }
  installDumpFormatters();
  // A fresh process keeps every element and attribute until a tag file says
  // otherwise.
  SGMLTreeElem::set_others('+');
  SGMLTreeAttr::set_others('+');

  auto om = ManagedRef<MainMemOM>::adopt(new MainMemOM());
  // Mode 6 is the document configuration's, with its layer and DTD mapping.
  auto access = ManagedRef<WebOMAccess>::adopt(options.spec.mode == 6 ? new XMLOMAccess(om.get())
                                                                      : new WebOMAccess(om.get()));
  std::string dir = scratchDir;
  access->setTmpDir(dir);
  NsgmlHandler* handler = access->giveSgmlHandler();
  handler->setTmpDir(dir);
  if (!options.tags.empty()) handler->setTagFile(options.tags);

  ParseModeSpec spec = options.spec;
  if (!options.prefix.empty()) spec.prefix = access->mapStrToObj(options.prefix, InternalName::FunctionSym);
  if (!options.dtd.empty()) {
    // The DTD's url object is the signature source: signatures are looked
    // up, and no DTD is fetched for the document.
    std::string url = "\"file:" + absolute(options.dtd) + "\"";
    const InternalName dtdObject = access->mapStringToObj(url, InternalName::StringValue);
    access->DTDParsing(dtdObject, options.dtd, spec.prefix);
    // With a source set, the store takes arrows and classes from the signatures instead of from
    // its fixed choices for the mode.
    spec.signatureSource = dtdObject;
  }
  std::string file = options.file, scheme = "file:", host, path = absolute(options.file);
  const InternalName doc = access->mapStrToObj("d", InternalName::FunctionSym);
  handler->parseWebdoc(doc, file, spec, scheme, host, path);
  access->giveOM()->dump(FLogicOutput);
  printLinksAndLiterals(*access);
  return 0;
}

}  // namespace tarno
