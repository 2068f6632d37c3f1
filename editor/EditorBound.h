// The most lines the editor opens on, named in kTooManyLines, and the most a paste fills the
// box to; the checker warns of a list past it. Under Wine the box is filled with 100,000
// lines in 0.1 s, but a million take 2.4 s and two million 7.4 s, each line costing more
// than the one before; and beside a list that had taken most of the address space it had
// no room past 1.4 million. This keeps the opening short and the box far from its limit.
#pragma once

inline constexpr int kMaxEditorLines = 100000;
