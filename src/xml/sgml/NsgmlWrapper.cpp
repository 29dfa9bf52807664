/*
 * Builds two parser applications under different environment settings and sends each run to the
 * one `htmlForm` selects. Descriptor, bounds, read policy and document go to both, so they may be
 * set before or after the form is chosen, but must be in place before `run`. The cancel reason
 * comes from the selected application, so ask for it before changing the form.
 */
#include "xml/sgml/NsgmlWrapper.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xml/sgml/NsgmlsApp.h"

namespace tarno {

namespace {

// Sets (or, with no value, removes) environment variables for the lifetime
// of the object and puts the old values back afterwards.
class EnvironmentOverride {
 public:
  explicit EnvironmentOverride(std::vector<std::pair<const char*, const char*>> settings) {
    for (const auto& [name, value] : settings) {
      const char* old = std::getenv(name);
      // Copied, because a later setenv may invalidate getenv's pointer; nullopt keeps an unset
      // variable distinct from an empty one.
      saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value)
        ::setenv(name, value, 1);
      else
        ::unsetenv(name);
    }
  }
  ~EnvironmentOverride() {
    for (const auto& [name, old] : saved) {
      if (old)
        ::setenv(name, old->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

NsgmlsApp* makeApplication(bool xmlForm) {
  EnvironmentOverride environment({{"SP_CHARSET_FIXED", xmlForm ? "YES" : nullptr},
                                   {"SP_ENCODING", xmlForm ? "XML" : nullptr}});
  // The override ends only after the constructor has returned. For the HTML form both variables
  // are removed, so values inherited from the user's environment don't reach it.
  return new NsgmlsApp(xmlForm);
}

}  // namespace

NsgmlWrapper::NsgmlWrapper() : xmlApp(makeApplication(true)), htmlApp(makeApplication(false)) {}

NsgmlWrapper::~NsgmlWrapper() {
  delete xmlApp;
  delete htmlApp;
}

NsgmlsApp& NsgmlWrapper::current() const { return htmlForm ? *htmlApp : *xmlApp; }

void NsgmlWrapper::setFileDes(int fd) {
  xmlApp->setFileDes(fd);
  htmlApp->setFileDes(fd);
}

void NsgmlWrapper::setBounds(std::uint64_t maxChars, unsigned maxDepth) {
  xmlApp->setBounds(maxChars, maxDepth);
  htmlApp->setBounds(maxChars, maxDepth);
}

void NsgmlWrapper::setReadPolicy(bool restricted, const std::set<std::string>& allowed) {
  xmlApp->setReadPolicy(restricted, allowed);
  htmlApp->setReadPolicy(restricted, allowed);
}

void NsgmlWrapper::setDocument(const std::string& file, const std::string& origin, const std::string& shown) {
  xmlApp->setDocument(file, origin, shown);
  htmlApp->setDocument(file, origin, shown);
}

EsisCancel NsgmlWrapper::giveCancelReason() const { return current().giveCancelReason(); }

int NsgmlWrapper::run(int argc, char** argv) {
  NsgmlsApp& app = current();
  // The framework switches the process to the environment's locale; numbers
  // elsewhere in tarno are read and written in the C locale.
  std::string locale = std::setlocale(LC_ALL, nullptr);
  // Empties the catalog list, to which each "-c" appends; otherwise the previous run's catalogs
  // would stay in it.
  app.beginRun();
  app.setOutputFlags(outputFlags);
  int status = app.run(argc, argv);
  // Bits are only added: "-o id" in an XML run also reaches the next HTML run.
  outputFlags |= app.giveOutputFlags();
  std::setlocale(LC_ALL, locale.c_str());
  return status;
}

}  // namespace tarno
