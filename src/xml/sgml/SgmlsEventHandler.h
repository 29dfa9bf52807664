// The ESIS writer: an event handler of the parser library that turns each
// parser event into one line of the ESIS stream (code character, payload,
// newline). It also bounds what a document may make it write: the output
// may not grow past a set size (entity expansion), no entity reference may
// expand past that size even where the parser builds a value before
// reporting it, and elements may not nest deeper than a set depth; past
// either bound the parse is cancelled.
#pragma once

#include <cstdint>

#include "xml/sgml/EntityExpansionGuard.h"
#include "xml/sgml/GuardedStorageManager.h"
#include "xml/sgml/MyOutputCharStream.h"
#include "xml/sgml/SpIncludes.h"
#include "xml/sgml/StringSet.h"

namespace tarno {

// Why a run was cancelled by the writer.
enum class EsisCancel { None, TooLarge, TooDeep };

struct EsisBounds {
  std::uint64_t maxChars = 0;  // 0: no bound on the output
  unsigned maxDepth = 1024;
  EsisCancel* cancelReason = nullptr;  // where the writer records a cancel
};

// The part of the writer's state that belongs to one document or subdocument.
class SgmlsSubdocState {
 public:
  SgmlsSubdocState();
  explicit SgmlsSubdocState(const OpenSP::SgmlParser* parser);
  void init(const OpenSP::SgmlParser* parser);
  void swap(SgmlsSubdocState& other);

 protected:
  const OpenSP::SgmlParser* parser_;
  StringSet definedEntities;
  StringSet definedNotations;
  bool haveLinkProcess;
  OpenSP::LinkProcess linkProcess;
};

class SgmlsEventHandler : public OpenSP::ErrorCountEventHandler,
                          private SgmlsSubdocState,
                          public OpenSP::Messenger {
 public:
  // The output flag that types ID and IDREF values.
  enum { outputId = 4 };

  // Takes over `os`; messages of the parser go to `messenger`.
  SgmlsEventHandler(const OpenSP::SgmlParser* parser, OpenSP::OutputCharStream* os,
                    OpenSP::Messenger* messenger, unsigned outputFlags);
  // Ends an open data line, writes "C" when the parse had no error, and
  // deletes the stream.
  ~SgmlsEventHandler() override;

  void setBounds(const EsisBounds& bounds);
  // The storage that opens the parse's files learns the DTD's identifier.
  void setStorage(GuardedStorageManager* storage) { this->storage = storage; }

  void message(OpenSP::MessageEvent*) override;
  void data(OpenSP::DataEvent*) override;
  void startElement(OpenSP::StartElementEvent*) override;
  void endElement(OpenSP::EndElementEvent*) override;
  void pi(OpenSP::PiEvent*) override;
  void sdataEntity(OpenSP::SdataEntityEvent*) override;
  void externalDataEntity(OpenSP::ExternalDataEntityEvent*) override;
  void subdocEntity(OpenSP::SubdocEntityEvent*) override;
  void nonSgmlChar(OpenSP::NonSgmlCharEvent*) override;
  void appinfo(OpenSP::AppinfoEvent*) override;
  void uselink(OpenSP::UselinkEvent*) override;
  void startDtd(OpenSP::StartDtdEvent*) override;
  void endProlog(OpenSP::EndPrologEvent*) override;
  void sgmlDecl(OpenSP::SgmlDeclEvent*) override;
  // Every reference the parser resolves, in the DTD too, before it is
  // expanded.
  void entityDefaulted(OpenSP::EntityDefaultedEvent*) override;
  // Declarations reach the writer when the parser delivers prolog markup.
  void entityDecl(OpenSP::EntityDeclEvent*) override;

  // As a messenger of the link process.
  void initMessage(OpenSP::Message&) override;
  void dispatchMessage(const OpenSP::Message&) override;

 private:
  OpenSP::OutputCharStream& os() { return *outStream; }
  void attributes(const OpenSP::AttributeList& list, char code, const OpenSP::StringC* ownerName);
  void startAttribute(const OpenSP::StringC& name, char code, const OpenSP::StringC* ownerName);
  void outputString(const OpenSP::Char* p, size_t n);
  void outputString(const OpenSP::StringC& s) { outputString(s.data(), s.size()); }
  void startData();
  void flushData();
  void defineEntity(const OpenSP::Entity* entity);
  void defineExternalDataEntity(const OpenSP::ExternalDataEntity* entity);
  void defineSubdocEntity(const OpenSP::SubdocEntity* entity);
  void defineExternalTextEntity(const OpenSP::ExternalEntity* entity);
  void defineInternalEntity(const OpenSP::InternalEntity* entity);
  void defineNotation(const OpenSP::Notation* notation);
  void externalId(const OpenSP::ExternalId& id, bool withFile);
  // True when the name was already defined in this (sub)document.
  bool markEntity(const OpenSP::Entity* entity) { return definedEntities.add(entity->name()); }
  bool markNotation(const OpenSP::Notation* notation) { return definedNotations.add(notation->name()); }
  void checkSize();
  void cancelWith(EsisCancel reason);

  OpenSP::OutputCharStream* outStream;
  MyOutputCharStream* countedStream;
  OpenSP::Messenger* messenger;
  bool idTyping;
  bool dataLineOpen = false;
  OpenSP::Location currentLocation;
  OpenSP::ConstPtr<OpenSP::Sd> sd;
  EsisBounds bounds;
  EntityExpansionGuard expansionGuard;
  GuardedStorageManager* storage = nullptr;
  unsigned depth = 0;
};

}  // namespace tarno
