// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Puts a guard between the accessibility bus and the toolkit's bridge, which serves the bus for
// the program's accessible interfaces but trusts what it is asked: a call that carries fewer
// arguments than its method takes, or asks an object for an interface it does not have, or for a
// table's cell that is not there, has the bridge read through a null pointer; a text range that
// reaches the largest integer has it loop for ever; the text ranges in a box it cannot send at
// all. The guard answers those calls itself, with nothing or an error, keeps a text range within
// its text, and hands every other call to the bridge as it came. Once the bridge starts serving,
// whenever that is; until then, and without a bus, it does nothing.
void InstallBridgeGuard();
