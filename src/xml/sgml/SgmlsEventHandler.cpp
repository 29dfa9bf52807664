/*
 * Turns parser events into ESIS lines. Character data stays on one open line across events, so
 * handlers that write another kind of line call flushData first, and definitions of notations and
 * entities go out ahead of the line that refers to them. Handlers that write do nothing once the
 * parse is cancelled, but still delete their event. The names already defined and the link process
 * belong to one document and are swapped out around a subdocument, while the output stream, the
 * nesting depth and the bounds are shared by both.
 */
#include "xml/sgml/SgmlsEventHandler.h"

namespace tarno {

using namespace OpenSP;

namespace {
constexpr Char RecordEnd = 13;
}

SgmlsSubdocState::SgmlsSubdocState() : parser_(nullptr), haveLinkProcess(false) {}

SgmlsSubdocState::SgmlsSubdocState(const SgmlParser* parser) : parser_(parser), haveLinkProcess(false) {}

// Swapping with empty local sets clears the names, so everything the new document refers to is
// defined again.
void SgmlsSubdocState::init(const SgmlParser* parser) {
  parser_ = parser;
  StringSet noEntities;
  StringSet noNotations;
  definedEntities.swap(noEntities);
  definedNotations.swap(noNotations);
  haveLinkProcess = false;
  linkProcess.clear();
}

void SgmlsSubdocState::swap(SgmlsSubdocState& other) {
  std::swap(parser_, other.parser_);
  definedEntities.swap(other.definedEntities);
  definedNotations.swap(other.definedNotations);
  std::swap(haveLinkProcess, other.haveLinkProcess);
  linkProcess.swap(other.linkProcess);
}

// The size check needs a stream that counts its characters. With any other stream the cast gives
// null and checkSize does nothing.
SgmlsEventHandler::SgmlsEventHandler(const SgmlParser* parser, OutputCharStream* os, Messenger* messenger,
                                     unsigned outputFlags)
    : SgmlsSubdocState(parser),
      outStream(os),
      countedStream(dynamic_cast<MyOutputCharStream*>(os)),
      messenger(messenger),
      idTyping((outputFlags & outputId) != 0) {}

SgmlsEventHandler::~SgmlsEventHandler() {
  // The open data line must end first, or the "C" would land inside it. The stream is deleted last
  // because both writes go through it.
  flushData();
  if (errorCount() == 0 && !cancelled()) os() << "C\n";
  delete outStream;
}

void SgmlsEventHandler::setBounds(const EsisBounds& newBounds) {
  bounds = newBounds;
  // This replaces the guard and whatever it has been told of declarations, so the bounds belong
  // before the parse.
  expansionGuard = EntityExpansionGuard(bounds.maxChars);
}

void SgmlsEventHandler::message(MessageEvent* event) {
  messenger->dispatchMessage(event->message());
  // The base class counts the error, which later withholds the "C", and deletes the event; the
  // event must not be used after this call.
  ErrorCountEventHandler::message(event);
}

void SgmlsEventHandler::data(DataEvent* event) {
  if (!cancelled()) {
    // Only the first of several adjacent data events writes the "-"; the others continue the same
    // line.
    startData();
    outputString(event->data(), event->dataLength());
    checkSize();
  }
  delete event;
}

void SgmlsEventHandler::sdataEntity(SdataEntityEvent* event) {
  if (!cancelled()) {
    startData();
    // The \| marks on both sides let a reader tell this text from ordinary data. A backslash in
    // the data itself is doubled by outputString, so it cannot be taken for a mark.
    os() << "\\|";
    outputString(event->data(), event->dataLength());
    os() << "\\|";
    checkSize();
  }
  delete event;
}

void SgmlsEventHandler::pi(PiEvent* event) {
  if (!cancelled()) {
    flushData();
    os() << '?';
    outputString(event->data(), event->dataLength());
    os() << '\n';
    checkSize();
  }
  delete event;
}

void SgmlsEventHandler::startElement(StartElementEvent* event) {
  if (!cancelled()) {
    flushData();
    // Tested before counting: with a bound of 1024, 1024 elements may be open at once and the next
    // one cancels the parse without a line of its own.
    if (depth >= bounds.maxDepth) {
      cancelWith(EsisCancel::TooDeep);
    } else {
      ++depth;
      // Kept for initMessage, which gives this place to messages the link process raises in the
      // call below.
      currentLocation = event->location();
      if (haveLinkProcess) {
        const AttributeList* linkAttributes = nullptr;
        const ResultElementSpec* resultElementSpec = nullptr;
        linkProcess.startElement(event->elementType(), event->attributes(), event->location(), *this,
                                 linkAttributes, resultElementSpec);
        if (linkAttributes) attributes(*linkAttributes, 'a', &linkProcess.name());
      }
      // Attribute lines come before the "(" line, so a reader must collect them until the element
      // they belong to opens.
      attributes(event->attributes(), 'A', nullptr);
      os() << '(' << event->name() << '\n';
      checkSize();
    }
  }
  delete event;
}

void SgmlsEventHandler::endElement(EndElementEvent* event) {
  if (!cancelled()) {
    flushData();
    if (haveLinkProcess) linkProcess.endElement();
    // The test keeps the unsigned depth from wrapping round at zero.
    if (depth > 0) --depth;
    os() << ')' << event->name() << '\n';
  }
  delete event;
}

void SgmlsEventHandler::externalDataEntity(ExternalDataEntityEvent* event) {
  if (!cancelled()) {
    flushData();
    const ExternalDataEntity* entity = event->entity();
    // markEntity also records the name, so the definition is written at the first reference only,
    // while the "&" line follows for each one.
    if (!markEntity(entity)) defineExternalDataEntity(entity);
    os() << '&' << entity->name() << '\n';
  }
  delete event;
}

void SgmlsEventHandler::subdocEntity(SubdocEntityEvent* event) {
  if (!cancelled()) {
    flushData();
    const SubdocEntity* entity = event->entity();
    if (!markEntity(entity)) defineSubdocEntity(entity);
    os() << '{' << entity->name() << '\n';
    SgmlParser::Params params;
    params.subdocInheritActiveLinkTypes = 1;
    params.entityType = SgmlParser::Params::subdoc;
    params.subdocReferenced = 1;
    params.parent = parser_;
    params.sysid = entity->externalId().effectiveSystemId();
    params.entityManager = Ptr<EntityManager>(&parser_->entityManager());
    params.options = &parser_->options();
    params.origin = Ptr<InputSourceOrigin>(event->entityOrigin()->copy());
    SgmlParser subParser(params);
    SgmlsSubdocState outerState;
    // The outer state is parked in a local and this object starts afresh for the subdocument. It
    // must be swapped back before subParser goes out of scope, since parser_ points to it
    // meanwhile.
    SgmlsSubdocState::swap(outerState);
    SgmlsSubdocState::init(&subParser);
    // Both parsers share one cancel flag, so passing a bound inside the subdocument stops the
    // outer parse too, and the closing "}" line is then left out.
    subParser.parseAll(*this, cancelPtr());
    SgmlsSubdocState::swap(outerState);
    if (!cancelled()) os() << '}' << entity->name() << '\n';
  }
  delete event;
}

void SgmlsEventHandler::nonSgmlChar(NonSgmlCharEvent* event) { delete event; }

void SgmlsEventHandler::appinfo(AppinfoEvent* event) {
  const StringC* text = nullptr;
  if (!cancelled() && event->literal(text)) {
    flushData();
    os() << '#';
    outputString(*text);
    os() << '\n';
  }
  delete event;
}

void SgmlsEventHandler::uselink(UselinkEvent* event) {
  linkProcess.uselink(event->linkSet(), event->restore(), event->lpd().pointer());
  delete event;
}

// Only a declaration with an external subset is recorded: its identifiers
// and the document type name.
void SgmlsEventHandler::startDtd(StartDtdEvent* event) {
  const Entity* entity = event->entity().pointer();
  const ExternalEntity* external = entity ? entity->asExternalEntity() : nullptr;
  if (!cancelled() && external) {
    const ExternalId& id = external->externalId();
    if (const StringC* systemId = id.systemIdString()) {
      // The blank after the code letter sets these lines apart from those of externalId, which
      // writes none.
      os() << "s " << *systemId << '\n';
      if (storage) storage->noteDtd(*systemId);
    }
    if (const StringC* publicId = id.publicIdString()) os() << "p " << *publicId << '\n';
    os() << "!doctype " << event->name() << '\n';
  }
  delete event;
}

void SgmlsEventHandler::endProlog(EndPrologEvent* event) {
  if (!cancelled()) {
    if (!event->lpdPointer().isNull()) {
      // From here on startElement and endElement drive the link process, which therefore has to be
      // initialised before the first element.
      haveLinkProcess = true;
      linkProcess.init(event->lpdPointer());
    }
    const Vector<StringC>& names = event->simpleLinkNames();
    for (size_t i = 0; i < names.size(); ++i) {
      flushData();
      attributes(event->simpleLinkAttributes()[i], 'a', &names[i]);
    }
  }
  delete event;
}

void SgmlsEventHandler::sgmlDecl(SgmlDeclEvent* event) {
  sd = event->sdPointer();
  delete event;
}

// A reference whose expansion would pass the bound cancels the parse; once
// cancelled, every reference expands to nothing, so that a value the parser
// is still building stays small.
void SgmlsEventHandler::entityDefaulted(EntityDefaultedEvent* event) {
  const Entity& entity = event->entity();
  if (!cancelled() && !expansionGuard.admit(entity)) cancelWith(EsisCancel::TooLarge);
  if (cancelled()) expansionGuard.silence(entity);
  delete event;
}

void SgmlsEventHandler::entityDecl(EntityDeclEvent* event) {
  expansionGuard.declare(event->entityPointer(), event->ignored());
  delete event;
}

void SgmlsEventHandler::initMessage(Message& message) { message.loc = currentLocation; }

void SgmlsEventHandler::dispatchMessage(const Message& message) {
  if (!cancelled()) {
    // Messages of the link process arrive here and not through message, so their errors are
    // counted here; they too withhold the final "C".
    noteMessage(message);
    messenger->dispatchMessage(message);
  }
}

void SgmlsEventHandler::attributes(const AttributeList& list, char code, const StringC* ownerName) {
  for (unsigned i = 0; i < list.size(); ++i) {
    const Text* text = nullptr;
    const StringC* string = nullptr;
    const AttributeValue* value = list.value(i);
    // An attribute without a value object gets no line, unlike an implied one, which is written as
    // IMPLIED.
    if (!value) continue;
    switch (value->info(text, string)) {
      case AttributeValue::implied:
        startAttribute(list.name(i), code, ownerName);
        os() << "IMPLIED\n";
        break;
      case AttributeValue::tokenized: {
        const char* typeString = "TOKEN";
        if (const AttributeSemantics* semantics = list.semantics(i)) {
          ConstPtr<Notation> notation = semantics->notation();
          if (!notation.isNull()) {
            // Definitions are complete lines of their own, so they must be written before
            // startAttribute opens the attribute's line.
            defineNotation(notation.pointer());
            typeString = "NOTATION";
          } else if (size_t nEntities = semantics->nEntities()) {
            typeString = "ENTITY";
            for (size_t j = 0; j < nEntities; ++j) {
              ConstPtr<Entity> entity = semantics->entity(j);
              if (!markEntity(entity.pointer())) defineEntity(entity.pointer());
            }
          }
        }
        // With ID typing on, these names replace the type chosen above, so an ID value is written
        // as "ID" where it would otherwise be "TOKEN".
        if (idTyping && list.id(i))
          typeString = "ID";
        else if (idTyping && list.idref(i))
          typeString = "IDREF";
        startAttribute(list.name(i), code, ownerName);
        os() << typeString << ' ' << *string << '\n';
        break;
      }
      case AttributeValue::cdata: {
        startAttribute(list.name(i), code, ownerName);
        os() << "CDATA ";
        TextIter iter(*text);
        TextItem::Type type;
        const Char* p;
        size_t length;
        const Location* location;
        // The value comes in pieces. Data and SDATA pieces are written in order on the one line,
        // and pieces of other types add nothing to it.
        while (iter.next(type, p, length, location)) {
          if (type == TextItem::data || type == TextItem::cdata) {
            outputString(p, length);
          } else if (type == TextItem::sdata) {
            os() << "\\|";
            outputString(p, length);
            os() << "\\|";
          }
        }
        os() << '\n';
        break;
      }
    }
  }
}

void SgmlsEventHandler::startAttribute(const StringC& name, char code, const StringC* ownerName) {
  os() << code;
  if (ownerName) os() << *ownerName << ' ';
  os() << name << ' ';
}

void SgmlsEventHandler::outputString(const Char* p, size_t n) {
  OutputCharStream& out = os();
  for (; n > 0; ++p, --n) {
    Char c = *p;
    if (c == RecordEnd) {
      out.put('\\').put('n');
    } else if (c == '\\') {
      out.put('\\').put('\\');
    } else if (c < 32) {
      // Codes below 32 need at most two octal digits after the fixed 0: a tab, code 9, gives 9 / 8
      // = 1 and 9 % 8 = 1, written as \011. No raw newline can thus break a line of the stream.
      out.put('\\').put('0').put(Char('0' + c / 8)).put(Char('0' + c % 8));
    } else {
      out.put(c);
    }
  }
}

void SgmlsEventHandler::startData() {
  if (!dataLineOpen) {
    os() << '-';
    dataLineOpen = true;
  }
}

void SgmlsEventHandler::flushData() {
  if (dataLineOpen) {
    os() << '\n';
    dataLineOpen = false;
  }
}

void SgmlsEventHandler::defineEntity(const Entity* entity) {
  // Internal entities are taken out first because they can also be of type cdata or sdata, which
  // the switch below treats as external.
  if (const InternalEntity* internal = entity->asInternalEntity()) {
    defineInternalEntity(internal);
    return;
  }
  switch (entity->dataType()) {
    case Entity::cdata:
    case Entity::sdata:
    case Entity::ndata:
      if (const ExternalDataEntity* data = entity->asExternalDataEntity()) defineExternalDataEntity(data);
      break;
    case Entity::subdoc:
      if (const SubdocEntity* subdoc = entity->asSubdocEntity()) defineSubdocEntity(subdoc);
      break;
    case Entity::sgmlText:
      if (const ExternalEntity* text = entity->asExternalEntity()) defineExternalTextEntity(text);
      break;
    default:
      break;
  }
}

void SgmlsEventHandler::defineExternalDataEntity(const ExternalDataEntity* entity) {
  const Notation* notation = entity->notation();
  // The notation's own lines must precede the identifiers written next, because a reader attaches
  // "p", "s" and "f" lines to the definition that follows them.
  if (notation) defineNotation(notation);
  externalId(entity->externalId(), true);
  const char* type = "NDATA";
  if (entity->dataType() == Entity::cdata)
    type = "CDATA";
  else if (entity->dataType() == Entity::sdata)
    type = "SDATA";
  os() << 'E' << entity->name() << ' ' << type;
  if (notation) os() << ' ' << notation->name();
  os() << '\n';
  // These attributes may define further entities. The callers mark this entity before defining it,
  // so a reference back to it does not start the definition again.
  attributes(entity->attributes(), 'D', &entity->name());
}

void SgmlsEventHandler::defineSubdocEntity(const SubdocEntity* entity) {
  externalId(entity->externalId(), true);
  os() << 'S' << entity->name() << '\n';
}

void SgmlsEventHandler::defineExternalTextEntity(const ExternalEntity* entity) {
  externalId(entity->externalId(), true);
  os() << 'T' << entity->name() << '\n';
}

void SgmlsEventHandler::defineInternalEntity(const InternalEntity* entity) {
  const char* type = "TEXT";
  switch (entity->dataType()) {
    case Entity::pi:
      type = "PI";
      break;
    case Entity::cdata:
      type = "CDATA";
      break;
    case Entity::sdata:
      type = "SDATA";
      break;
    default:
      break;
  }
  os() << 'I' << entity->name() << ' ' << type << ' ';
  outputString(entity->string());
  os() << '\n';
}

void SgmlsEventHandler::defineNotation(const Notation* notation) {
  // Marking is done here, unlike for entities, where the caller does it; callers can pass the same
  // notation repeatedly.
  if (markNotation(notation)) return;
  externalId(notation->externalId(), false);
  os() << 'N' << notation->name() << '\n';
}

void SgmlsEventHandler::externalId(const ExternalId& id, bool withFile) {
  if (const StringC* publicId = id.publicIdString()) {
    os() << 'p';
    outputString(*publicId);
    os() << '\n';
  }
  if (const StringC* systemId = id.systemIdString()) {
    os() << 's';
    outputString(*systemId);
    os() << '\n';
  }
  // The "f" line carries the identifier as the entity manager resolved it. It is left out when
  // that is empty, and for notations, which pass false.
  if (withFile && id.effectiveSystemId().size()) {
    os() << 'f';
    outputString(id.effectiveSystemId());
    os() << '\n';
  }
}

void SgmlsEventHandler::checkSize() {
  // The check follows the writing, so the output can pass the bound by what one event wrote. A
  // bound of 0 turns it off.
  if (bounds.maxChars && countedStream && countedStream->giveCharCount() > bounds.maxChars)
    cancelWith(EsisCancel::TooLarge);
}

// Ends the data line and stops the parse; the destructor then writes no "C".
void SgmlsEventHandler::cancelWith(EsisCancel reason) {
  // The first reason stands; a later call cannot overwrite it.
  if (cancelled()) return;
  if (bounds.cancelReason) *bounds.cancelReason = reason;
  flushData();
  cancel();
}

}  // namespace tarno
