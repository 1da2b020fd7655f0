// The one look of single-line text inputs and select buttons (styled in theme/widgets.css).
export const inputClass = "text-input";
