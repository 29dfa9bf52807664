// The F-Logic and signature exports.
#include "access/export/FLExportHandler.h"

#include <memory>

#include "access/FLDumpFormatter.h"
#include "access/OMAccess.h"
#include "access/iterators/DescIter.h"
#include "runtime/CancellableListing.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"

namespace tarno {

FLExportHandler::FLExportHandler(OMAccess* access) : ExportHandler(access) {
  installFormatter(new FLDumpFormatter(access ? access->giveOM() : nullptr));
}

void FLExportHandler::prepare(ExportDetails&) {}
void FLExportHandler::finish(ExportDetails&) {}

void FLExportHandler::exportDoIt(ExportDetails& details) {
  if (!access) return;
  auto objects = ManagedRef<Iterator>::adopt(access->iterateOverAllObjects(nullptr));
  if (!objects) return;
  // Cancellation is looked at between objects, so an object once begun is written to its end.
  for (int more = objects->first(); more && !CancellableListing::cancelled(); more = objects->next()) {
    InternalName x = objects->atColumn(1);
    // The built-in classes of strings and numbers are the store's own.
    if (x == InternalName::StringType || x == InternalName::NumericType) continue;
    outputObject(x, details.mode);
  }
}

// Writes the class facts first, then one frame with the slots that the mode lets through; an
// object with neither leaves no output, not even a blank line.
void FLExportHandler::outputObject(const InternalName& x, OutputMode mode) {
  OM* om = access ? access->giveOM() : nullptr;
  if (!om || !formatter) return;
  if (mode == SignatureOutput && !access->occursAsHostClass(x)) return;

  int classFacts = 0;
  auto classes = [&](InheritanceType kind) {
    // The returned set is owned here; null counts as no class facts of this kind.
    std::unique_ptr<set<InternalName>> relevant(access->collectRelevantSuperClasses(x, kind));
    if (!relevant) return;
    for (const InternalName& c : *relevant) {
      if (kind == InhSubclass)
        formatter->printSubclass(x, c);
      else
        formatter->printIsa(x, c);
      ++classFacts;
    }
  };
  classes(InhSubclass);
  classes(InhMember);

  int slots = 0;
  auto described = ManagedRef<Iterator>::adopt(
      new HostSpecDescIter(x, InternalName::UndefinedObject, -1, MtAny, access));
  // A row carries the method in column 2, its arity in column 3 and its arrow in column 4.
  for (int more = described->first(); more; more = described->next()) {
    const InternalName method = described->atColumn(2);
    const int arity = static_cast<int>(described->atColumn(3).asNumber());
    const MethodType kind = access->InternalName2ArrowType(described->atColumn(4));
    bool write = false;
    if (mode == FLogicOutput && (kind == MtFunc || kind == MtSet || kind == MtAttr)) {
      // Only the existence of a signature for this method, arity and arrow counts; the iterator is
      // released without a row being read.
      auto signature = ManagedRef<Iterator>::adopt(access->existsSignature(x, method, arity, kind));
      write = static_cast<bool>(signature);
    } else if (mode == SignatureOutput && (kind == MtFuncSig || kind == MtSetSig || kind == MtAttrSig)) {
      write = true;
    }
    if (!write) continue;
    // The first slot opens the frame and later ones are preceded by a separator: three slots give
    // one start, two separators and one close.
    if (slots++ == 0)
      formatter->startObject(x, InternalName::UndefinedObject);
    else
      formatter->printPropertySeparator();
    om->outputMethodResults(x, method, kind, arity);
  }

  // Without a slot no frame was opened, so there is none to close. The cast relies on the
  // formatter installed by the constructor.
  if (slots > 0) debugChannel << static_cast<FLDumpFormatter*>(formatter)->closeObject();
  if (slots > 0 || classFacts > 0) formatter->emptyline();
}

}  // namespace tarno
