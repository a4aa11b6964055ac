#pragma once

// Marks an enum field whose value holds flags, for tools that list fields. No run-time effect.
struct EnumFlagsAttribute {};
