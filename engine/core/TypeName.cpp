/*
 * Turns a compiler's type name into a plain class name. The name is demangled through the C++ ABI
 * first and stripped second, since the mangled form has no "::" to cut at.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // The ABI call returns a malloc'd buffer, hence free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// Drops the qualifiers of the outermost name ("a::b::C<x::Y>" gives "C<x::Y>").
std::string StripNamespaces(const std::string& name) {
  // Only separators outside brackets count, and the last one wins: "(anonymous namespace)::Foo"
  // gives "Foo".
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(') ++depth;
    else if (c == '>' || c == ')') --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace

std::string TypeNameOf(const std::type_info& type) { return StripNamespaces(Demangle(type.name())); }

}  // namespace engine
