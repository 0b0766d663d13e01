// templates: added with the templates
