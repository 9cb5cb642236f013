#pragma once

#include "cli/CliContext.h"

// What each command of adeduze-cli does, on the window's own commands. A
// command on a SLOT runs as the grid's context menu runs it on that row.

void ListCommand(CliContext& run);
void RefreshCommand(CliContext& run);
void UploadCommand(CliContext& run);
void DownloadCommand(CliContext& run);
void ClearCommand(CliContext& run);
void ConvertCommand(CliContext& run);
void GifCommand(CliContext& run);
void PrefsCommand(CliContext& run);
void PrefsSetCommand(CliContext& run);
void Ufif2LibCommand(CliContext& run);
void Prg3LibCommand(CliContext& run);
void Total18Command(CliContext& run);
void ProbeCommand(CliContext& run);
void MergeCommand(CliContext& run);
void NvmUploadCommand(CliContext& run);
void NvmClearCommand(CliContext& run);
void BackupCommand(CliContext& run);
void RestoreCommand(CliContext& run);
void DiffCommand(CliContext& run);
void RecoveryCommand(CliContext& run);
