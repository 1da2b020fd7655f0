// The add-instance dialog's properties for tests: every callback a mock, nothing selected, no
// settings held; a test names only what it changes.
import { vi } from "vitest";
import type { AddInstanceDialogProps } from "../../src/dialogs/add_instance/add_instance_dialog";

export function addInstanceProps(overrides: Partial<AddInstanceDialogProps> = {}): AddInstanceDialogProps {
  return {
    installing: false,
    detailInstanceId: null,
    settings: null,
    applySettings: vi.fn(),
    importOnly: false,
    initialPackwiz: null,
    initialImportFile: null,
    onClose: vi.fn(),
    onCreated: vi.fn(),
    onInstallModpack: vi.fn(),
    onInstallModpackFile: vi.fn(),
    onError: vi.fn(),
    ...overrides,
  };
}
