// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether this computer keeps a practice record, as the record viewer's check box last left it
// in sorimba.conf (Qt's INI settings). On unless switched off.
bool RecordSwitchedOn();
// Returns false when the setting could not be written.
bool SwitchRecord(bool on);
