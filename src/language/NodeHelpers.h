// Small pieces shared by the compound nodes (molecules, references, method
// specifications, results, expressions): holding and releasing lists of
// paths, copying them deeply, and printing them in source syntax.
#pragma once

#include <string>

#include "language/vocabulary/LanguageEnums.h"
#include "platform/Containers.h"

namespace tarno {

class OutputChannel;
class ParseTreeNode;
class Path;
class SymTab;

namespace nodes {

// A new list with the same pointers in the same order; every non-null
// element referenced once more. Null for a null list.
leda_list<Path*>* shareList(const leda_list<Path*>* list);
// References every non-null element of a list whose object is taken over.
void lockElements(const leda_list<Path*>* list);
// Releases every element and deletes the list object (null: nothing).
void releaseList(leda_list<Path*>* list);
// A new list with a deep copy of each non-null element, in order; null when
// an element could not be copied (the partial copy is released).
leda_list<Path*>* copyList(const leda_list<Path*>& list);
// The elements printed in order with sep between them; a null element
// prints as "NULL".
void printList(OutputChannel&, const leda_list<Path*>& list, const char* sep, SymTab* symbols,
               SymTab* variables);
// "@(", the arguments separated by ",", ")" when the list is present and
// not empty.
void printArguments(OutputChannel&, const leda_list<Path*>* arguments, SymTab* symbols, SymTab* variables);
// A method name, a class or any other path that a name printed as a path
// value could be mistaken in: a variable is written with its value in
// parentheses when that holds "." or "!".
void printNamePath(OutputChannel&, const Path* path, SymTab* symbols, SymTab* variables);
// A Wexa step without its separator: the axis prefix ("descendant::",
// "parent::", "ancestor::", "sibling::" or "@"), the method as a name path,
// "()" for a function application and the arguments.
void printWexaStep(OutputChannel&, Axis axis, const Path* method, const leda_list<Path*>* arguments,
                   SymTab* symbols, SymTab* variables);
// The pairwise order of two argument or value lists: the same list (both
// absent included) 0, an absent list first, then the lengths, then the first
// pair whose preComp is not 0.
int compLists(const leda_list<Path*>* a, const leda_list<Path*>* b);
// Both absent, or both present with equal lengths and pairwise deep-equal
// (null elements match only null elements).
bool equalLists(const leda_list<Path*>* a, const leda_list<Path*>* b);
// Two optional nodes: both absent, or both present and deep-equal.
bool equalNodes(ParseTreeNode* a, ParseTreeNode* b);
// The order of two optional nodes: the same object 0, an absent one first,
// otherwise preComp.
int compNodes(const ParseTreeNode* a, const ParseTreeNode* b);

}  // namespace nodes
}  // namespace tarno
