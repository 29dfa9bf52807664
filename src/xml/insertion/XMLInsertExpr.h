// The compiled head atoms of the XML configuration: a method value or a path
// step along a navigation axis. They fill their positions as the plain forms
// do and insert through the axis-aware operations of the XML access layer;
// over any other layer they insert as the plain forms (axis ignored).
#pragma once

#include "evaluation/insertion/InsertExpr.h"

namespace tarno {

class XMLOMAccess;

// host[method@(arguments) arrow values] along an axis.
class XMLPropInsertExpr : public PropInsertExpr {
 public:
  // Takes over args (nargs identifiers).
  XMLPropInsertExpr(OMAccess* access, MethodType type, Axis axis, InternalName* args, int nargs, int nresults);
  ~XMLPropInsertExpr() override;
  void create(Iterator* row, InternalName& result, int& changed) override;

  // Inserts one specification: the single-value form for one result, the set
  // form for none or several. Answers the layer's answer.
  static int insert(XMLOMAccess* xml, const InternalName& host, const InternalName& method, InternalName* args,
                    int nargs, MethodType type, Axis axis, int nresults, const InternalName& value,
                    set<InternalName>& values);

 private:
  Axis axis;
};

// host.method@(arguments) along an axis: the object the step denotes.
class XMLPathInsertExpr : public PathInsertExpr {
 public:
  // Takes over args (nargs identifiers; null when nargs is 0).
  XMLPathInsertExpr(OMAccess* access, MethodType type, Axis axis, InternalName* args, int nargs);
  ~XMLPathInsertExpr() override;
  void create(Iterator* row, InternalName& result, int& changed) override;

 private:
  Axis axis;
};

// The XML access layer behind an access layer, or null for any other layer.
XMLOMAccess* asXMLOMAccess(OMAccess* access);

}  // namespace tarno
