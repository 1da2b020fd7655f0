// The welcome tour's replay: forgetting that the onboarding was finished and which introductions
// were shown, before the root opens the wizard again.
import { clearIntroMarks } from "../../store/intro_marks";
import { removeStored } from "../../storage";

export function forgetOnboardingMarks(): void {
  removeStored("lx-onboarded");
  clearIntroMarks();
}
