# The window's controls and the builder that makes them from a form description.
list(APPEND TOOLKIT_SOURCES
  FormDescription.cpp FormDescription.h
  FormFont.cpp FormFont.h
  FormStyle.cpp FormStyle.h
  FormArrowFocus.cpp FormArrowFocus.h
  FormClasses.cpp FormClasses.h
  FormBuilder.cpp FormBuilder.h
  TForm.cpp TForm.h
  TLabel.cpp TLabel.h
  TEdit.cpp TEdit.h
  TButton.cpp TButton.h
  TCheckBox.cpp TCheckBox.h)
